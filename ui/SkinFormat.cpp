/*
 * Fills a skin format string with one text argument and makes no printf call. FormatSkinText
 * copies the format character by character and turns "%%" into "%". It replaces only the first
 * conversion that ConversionLength recognises with the argument.
 */
#include "ui/SkinFormat.h"

namespace velamen {
namespace {

// Length of the conversion at `at` (just after a '%'), 0 when it is none
// this formatter fills.
size_t ConversionLength(std::wstring_view format, size_t at) {
  size_t end = at;
  while (end < format.size() && std::wstring_view(L"-+ #0").find(format[end]) != std::wstring_view::npos) ++end;
  while (end < format.size() && format[end] >= L'0' && format[end] <= L'9') ++end;
  // For example, after "%-5I64d" the flag "-" and width "5" are skipped, I64 matches and d is a
  // number type, giving length 6.
  for (const std::wstring_view size : {L"I64", L"ll", L"l", L""}) {
    if (format.substr(end, size.size()) != size || end + size.size() >= format.size()) continue;
    const wchar_t type = format[end + size.size()];
    const bool number = type == L'd' || type == L'u' || type == L'i';
    // "%s" and "%ls" take the text; the other size prefixes are accepted only before d, u or i.
    if (number || (type == L's' && size.empty()) || (type == L's' && size == L"l")) return end + size.size() + 1 - at;
  }
  return 0;
}

}  // namespace

std::wstring FormatSkinText(std::wstring_view format, std::wstring_view argument) {
  std::wstring out;
  bool filled = false;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != L'%' || i + 1 >= format.size()) {
      out += format[i];
      continue;
    }
    if (format[i + 1] == L'%') {
      out += L'%';
      ++i;
      continue;
    }
    // Once filled, nothing more is recognised: "%d of %d" with "3" gives "3 of %d".
    const size_t length = filled ? 0 : ConversionLength(format, i + 1);
    if (length == 0) {
      out += format[i];
      continue;
    }
    out += argument;
    filled = true;
    i += length;
  }
  return out;
}

}  // namespace velamen
