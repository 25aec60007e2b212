#pragma once
// Named character references accepted in text and attribute values: the five
// predefined by XML and every named character entity of HTML 4, because the
// suite's configuration files are written by hand by people who type "&nbsp;"
// and "&copy;" as they would in a web page.

#include <string_view>

namespace velamen {

// The UTF-16 unit `name` (without '&' and ';') stands for, or 0 when the name
// is unknown. Names are case-sensitive ("Eacute" and "eacute" differ). Every
// entity of the table lies in the Basic Multilingual Plane, so one unit is
// always enough.
wchar_t LookupNamedEntity(std::wstring_view name) noexcept;

}  // namespace velamen
