#pragma once
// Skin strings that are formats ("已累计拦截 %I64d 次跟踪", "已保护 %s 次"):
// the program fills them itself, since the skin decides which conversion
// the text uses and a wrong printf argument type must never reach a
// variadic call.

#include <string>
#include <string_view>

namespace velamen {

// Replaces the first conversion of `format` ("%s", "%d", "%u", "%I64d",
// "%I64u", "%lld", "%llu", with any flags or width) by `argument`; "%%"
// becomes "%". Further conversions are left as they stand.
std::wstring FormatSkinText(std::wstring_view format, std::wstring_view argument);

}  // namespace velamen
