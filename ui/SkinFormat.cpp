#include "ui/SkinFormat.h"

#include <cwctype>
#include <vector>

namespace velamen {
namespace {

constexpr std::wstring_view kFlags = L"-+ #0";
constexpr std::wstring_view kLengths[] = {L"I64", L"I32", L"ll", L"l", L"h"};
constexpr std::wstring_view kConversions = L"diusS";

std::wstring Text(const SkinFormatValue& value) {
  if (const long long* number = std::get_if<long long>(&value)) return std::to_wstring(*number);
  return std::get<std::wstring>(value);
}

// The length of the conversion starting at format[start] ('%'), or 0 when
// the text there is not one.
size_t ConversionLength(std::wstring_view format, size_t start) {
  size_t at = start + 1;
  while (at < format.size() && kFlags.find(format[at]) != std::wstring_view::npos) ++at;
  while (at < format.size() && std::iswdigit(format[at])) ++at;
  for (std::wstring_view length : kLengths) {
    if (format.substr(at, length.size()) == length) {
      at += length.size();
      break;
    }
  }
  if (at >= format.size() || kConversions.find(format[at]) == std::wstring_view::npos) return 0;
  return at + 1 - start;
}

}  // namespace

std::wstring FormatSkinText(std::wstring_view format, std::initializer_list<SkinFormatValue> values) {
  const std::vector<SkinFormatValue> pending(values);
  size_t next = 0;
  std::wstring out;
  out.reserve(format.size());
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != L'%') {
      out += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == L'%') {
      out += L'%';
      ++i;
      continue;
    }
    const size_t length = ConversionLength(format, i);
    if (length == 0 || next >= pending.size()) {
      out += format[i];
      continue;
    }
    out += Text(pending[next++]);
    i += length - 1;
  }
  return out;
}

}  // namespace velamen
