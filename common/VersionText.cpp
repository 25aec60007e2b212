/*
 * Parses text of up to four dot-separated numbers into 32-bit parts, compares two such texts under
 * a text operator by their parsed parts, and writes the file version of a version resource as four
 * dotted numbers. CompareVersions relies on ParseVersion, while FormatFileVersion stands alone.
 */
#include "common/VersionText.h"


namespace velamen {
namespace {

bool IsBlank(wchar_t c) noexcept { return c == L' ' || (c >= L'\t' && c <= L'\r'); }
bool IsDigit(wchar_t c) noexcept { return c >= L'0' && c <= L'9'; }

}  // namespace

VersionParts ParseVersion(std::wstring_view text) noexcept {
  VersionParts parts{};
  size_t pos = 0;
  for (size_t index = 0; index < parts.size(); ++index) {
    if (index > 0) {
      // A later part must follow the previous digits directly with a dot, so "1 .2" reads as
      // 1.0.0.0.
      if (pos >= text.size() || text[pos] != L'.') break;
      ++pos;
    }
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos >= text.size() || !IsDigit(text[pos])) break;
    std::uint64_t value = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
      // Accumulation stops once the value exceeds UINT32_MAX, so the 64-bit value cannot wrap,
      // while the loop still consumes the remaining digits.
      if (value <= UINT32_MAX) value = value * 10 + static_cast<unsigned>(text[pos] - L'0');
    }
    parts[index] = value > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(value);
  }
  return parts;
}

bool CompareVersions(const wchar_t* left, const wchar_t* right, const wchar_t* op) noexcept {
  if (left == nullptr || right == nullptr || op == nullptr) return false;
  // Whole 32-bit parts are compared: packing two parts into one 32-bit number
  // would wrap a part above 65535 and order 1.0.0.70000 below 1.0.0.5000.
  const auto order = ParseVersion(left) <=> ParseVersion(right);
  const std::wstring_view oper(op);
  if (oper == L"<") return order < 0;
  if (oper == L"<=") return order <= 0;
  if (oper == L">") return order > 0;
  if (oper == L">=") return order >= 0;
  if (oper == L"=") return order == 0;
  if (oper == L"!=") return order != 0;
  return false;
}

std::wstring FormatFileVersion(const VS_FIXEDFILEINFO& info) {
  // The high word of each 32-bit field comes first, so a dwFileVersionMS of 0x00010002 gives
  // "1.2".
  const WORD parts[] = {HIWORD(info.dwFileVersionMS), LOWORD(info.dwFileVersionMS), HIWORD(info.dwFileVersionLS),
                        LOWORD(info.dwFileVersionLS)};
  std::wstring text;
  for (const WORD part : parts) {
    if (!text.empty()) text += L'.';
    text += std::to_wstring(part);
  }
  return text;
}

}  // namespace velamen
