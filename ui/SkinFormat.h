#pragma once
// Fills the printf-style conversions of a skin format string ("共检查 %d
// 项", "正在扫描：%s") with the program's values, in order. The formats come
// from the skin's files, so they are data: a conversion is filled with the
// value at its place whatever type it names, and one without a value is
// shown as written. Nothing a skin says can make the program read memory
// it did not pass.

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace velamen {

using SkinFormatValue = std::variant<long long, std::wstring>;

// Conversions: %d %i %u %s %ls %S with optional flags, width and the length
// prefixes l, ll, h, I64 and I32 (flags and width are not applied); "%%" is
// one '%'. Anything else after a '%' stays as written.
std::wstring FormatSkinText(std::wstring_view format, std::initializer_list<SkinFormatValue> values);

}  // namespace velamen
