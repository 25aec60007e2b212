#pragma once
// A small XML reader for layout and resource documents: elements,
// attributes, text, comments, CDATA, the predefined and numeric entities.
// No DTDs, no namespaces. Pure logic; touches no window.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velamen::skinhost {

struct XmlNode {
  std::wstring name;
  std::vector<std::pair<std::wstring, std::wstring>> attributes;
  std::vector<XmlNode> children;
  std::wstring text;  // character data directly inside, concatenated

  // Value of an attribute, or null when absent.
  const std::wstring* Attribute(std::wstring_view key) const;
  std::wstring AttributeOr(std::wstring_view key, std::wstring_view fallback) const;
};

struct XmlParseResult {
  bool ok = false;
  XmlNode root;
  std::wstring error;  // "line N: what", when !ok
};

XmlParseResult ParseXml(std::wstring_view text);

// Decodes a file's bytes: UTF-16LE/BE with BOM, else UTF-8 (BOM optional).
std::wstring DecodeXmlBytes(const std::string& bytes);

}  // namespace velamen::skinhost
