/*
 * ApplyTo copies the base style and replaces only the fields the override sets, so align, wrap and
 * vcenter always come from the base. ParseColor reads hex and rgb()/rgba() colours through
 * ParseUnsigned, which trims spaces and caps the digit count.
 */
#include "suite/skinhost/TextStyle.h"

#include <cwctype>
#include <vector>

namespace velamen::skinhost {

TextStyle StyleOverride::ApplyTo(TextStyle base) const {
  if (color) base.color = *color;
  if (size) base.size = *size;
  if (fonts) base.fonts = *fonts;
  if (bold) base.bold = *bold;
  if (underline) base.underline = *underline;
  return base;
}

namespace {

std::optional<unsigned> ParseUnsigned(std::wstring_view text, int base) {
  while (!text.empty() && std::iswspace(text.front())) text.remove_prefix(1);
  while (!text.empty() && std::iswspace(text.back())) text.remove_suffix(1);
  // At most 8 digits: 8 hex digits fill 32 bits exactly and 8 decimal digits stay below that, so
  // value cannot overflow.
  if (text.empty() || text.size() > 8) return std::nullopt;
  unsigned value = 0;
  for (wchar_t c : text) {
    unsigned digit;
    if (c >= L'0' && c <= L'9') digit = c - L'0';
    else if (base == 16 && c >= L'a' && c <= L'f') digit = c - L'a' + 10;
    else if (base == 16 && c >= L'A' && c <= L'F') digit = c - L'A' + 10;
    else return std::nullopt;
    value = value * base + digit;
  }
  return value;
}

}  // namespace

std::optional<Argb> ParseColor(std::wstring_view text) {
  while (!text.empty() && std::iswspace(text.front())) text.remove_prefix(1);
  while (!text.empty() && std::iswspace(text.back())) text.remove_suffix(1);
  if (text.starts_with(L"#")) {
    const auto value = ParseUnsigned(text.substr(1), 16);
    if (!value) return std::nullopt;
    // Lengths include the '#': 7 means six digits with alpha forced to FF, 9 means the value is
    // already AARRGGBB.
    if (text.size() == 7) return 0xFF000000u | *value;
    if (text.size() == 9) return *value;
    return std::nullopt;
  }
  const bool alpha = text.starts_with(L"rgba(");
  if (!alpha && !text.starts_with(L"rgb(")) return std::nullopt;
  if (!text.ends_with(L")")) return std::nullopt;
  std::wstring_view inner = text.substr(alpha ? 5 : 4);
  inner.remove_suffix(1);
  std::vector<unsigned> parts;
  for (;;) {
    const size_t comma = inner.find(L',');
    // Each part is trimmed by ParseUnsigned, so "rgb( 1, 2 ,3 )" is accepted, while an empty part
    // fails.
    const auto value = ParseUnsigned(inner.substr(0, comma), 10);
    if (!value || *value > 255) return std::nullopt;
    parts.push_back(*value);
    if (comma == std::wstring_view::npos) break;
    inner.remove_prefix(comma + 1);
  }
  if (parts.size() != (alpha ? 4u : 3u)) return std::nullopt;
  const unsigned a = alpha ? parts[3] : 255;
  // Alpha is 0 to 255 like the other parts: rgba(255,0,0,128) gives 0x80FF0000.
  return (a << 24) | (parts[0] << 16) | (parts[1] << 8) | parts[2];
}

}  // namespace velamen::skinhost
