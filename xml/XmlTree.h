#pragma once
// Storage behind XmlDocument, filled by the parser. Elements, attributes and
// text pieces live in flat arrays and refer to each other by index; every
// name, value and text is a view into `buffer`, the decoded document, which
// the parser rewrote in place (decoding only ever shortens text).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xml/XmlAttribute.h"

namespace velamen {

struct XmlTree {
  static constexpr uint32_t kNone = UINT32_MAX;

  struct Element {
    std::wstring_view name;
    uint32_t firstChild = kNone;
    uint32_t nextSibling = kNone;
    uint32_t firstAttribute = 0;
    uint32_t attributeCount = 0;
    uint32_t firstText = kNone;
  };

  // One run of character data; an element's runs are linked in document order.
  struct TextPiece {
    std::wstring_view text;
    uint32_t next = kNone;
  };

  std::wstring buffer;
  std::vector<Element> elements;  // in document order; [0] is the root
  std::vector<XmlAttribute> attributes;
  std::vector<TextPiece> texts;
};

}  // namespace velamen
