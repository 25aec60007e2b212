#pragma once
// An attribute of a parsed element, and how names compare: shared by the
// document's public view and the storage the parser fills.

#include <string_view>

namespace velamen {

enum class XmlCase { kExact, kIgnore };

// Name comparison; kIgnore folds case as Windows does for file names.
bool XmlNamesEqual(std::wstring_view a, std::wstring_view b, XmlCase mode) noexcept;

// Views into the document: valid while the document lives.
struct XmlAttribute {
  std::wstring_view name;
  std::wstring_view value;  // references decoded, white space normalised as XML says

  bool NameIs(std::wstring_view other, XmlCase mode = XmlCase::kExact) const noexcept {
    return XmlNamesEqual(name, other, mode);
  }
};

}  // namespace velamen
