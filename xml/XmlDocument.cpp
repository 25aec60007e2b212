/*
 * Implements element handles over a parsed XmlTree, whose elements, attributes and text pieces sit
 * in flat arrays addressed by index, with kNone ending each chain. An XmlElement is a tree pointer
 * plus an index, and a null tree means no element, so every query checks it first. Parse decodes
 * the bytes, parses them into a tree that owns the decoded buffer, and Root hands out element 0.
 */
#include "xml/XmlDocument.h"

#include "xml/XmlEncoding.h"
#include "xml/XmlFileReader.h"
#include "xml/XmlParser.h"
#include "xml/XmlTree.h"

namespace velamen {

// Lengths are compared first; two empty names are equal without calling Windows.
bool XmlNamesEqual(std::wstring_view a, std::wstring_view b, XmlCase mode) noexcept {
  if (mode == XmlCase::kExact) return a == b;
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

std::wstring_view XmlElement::Name() const noexcept {
  return tree_ ? tree_->elements[index_].name : std::wstring_view();
}

bool XmlElement::NameIs(std::wstring_view name, XmlCase mode) const noexcept {
  return tree_ && XmlNamesEqual(Name(), name, mode);
}

std::span<const XmlAttribute> XmlElement::Attributes() const noexcept {
  if (!tree_) return {};
  const XmlTree::Element& element = tree_->elements[index_];
  // An element's attributes are one contiguous run of attributeCount entries starting at
  // firstAttribute in the shared array.
  return std::span(tree_->attributes).subspan(element.firstAttribute, element.attributeCount);
}

std::optional<std::wstring_view> XmlElement::Attribute(std::wstring_view name, XmlCase mode) const noexcept {
  for (const XmlAttribute& attribute : Attributes()) {
    if (attribute.NameIs(name, mode)) return attribute.value;
  }
  return std::nullopt;
}

std::wstring XmlElement::Text() const {
  std::wstring text;
  if (!tree_) return text;
  // Text pieces are chained through next until kNone, so pieces separated by child elements come
  // back joined in document order.
  for (uint32_t piece = tree_->elements[index_].firstText; piece != XmlTree::kNone; piece = tree_->texts[piece].next) {
    text += tree_->texts[piece].text;
  }
  return text;
}

XmlElement XmlElement::FirstChild() const noexcept {
  if (!tree_) return {};
  const uint32_t child = tree_->elements[index_].firstChild;
  return child == XmlTree::kNone ? XmlElement() : XmlElement(tree_, child);
}

XmlElement XmlElement::NextSibling() const noexcept {
  if (!tree_) return {};
  const uint32_t sibling = tree_->elements[index_].nextSibling;
  return sibling == XmlTree::kNone ? XmlElement() : XmlElement(tree_, sibling);
}

XmlChildren XmlElement::Children() const noexcept { return XmlChildren(FirstChild()); }

XmlElement XmlElement::Child(std::wstring_view name, XmlCase mode) const noexcept {
  for (XmlElement child : Children()) {
    if (child.NameIs(name, mode)) return child;
  }
  return {};
}

// Each pass takes the text up to the next slash as one step. For "a/b", child a is found, the path
// becomes "b", no slash remains, and child b is returned. For "a/", the last step is empty and
// nothing is found.
XmlElement XmlElement::FindPath(std::wstring_view path) const noexcept {
  XmlElement element = *this;
  for (;;) {
    const size_t slash = path.find(L'/');
    const std::wstring_view step = path.substr(0, slash);
    if (step.empty()) return {};
    element = element.Child(step);
    // A missing child ends the walk at once, returning none.
    if (slash == std::wstring_view::npos || !element) return element;
    path.remove_prefix(slash + 1);
  }
}

XmlDocument::XmlDocument(std::unique_ptr<const XmlTree> tree) noexcept : tree_(std::move(tree)) {}
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;
XmlDocument::~XmlDocument() = default;

std::optional<XmlDocument> XmlDocument::Parse(std::string_view bytes, UINT ansiCodePage) {
  // The size is checked before decoding, so oversized input is refused without any conversion.
  if (bytes.size() > kMaxBytes) return std::nullopt;
  std::optional<std::wstring> text = DecodeXmlText(bytes, ansiCodePage);
  if (!text) return std::nullopt;
  auto tree = std::make_unique<XmlTree>();
  // Moved before parsing: the tree's views must point into its own buffer.
  tree->buffer = std::move(*text);
  if (!ParseXmlTree(*tree)) return std::nullopt;
  return XmlDocument(std::move(tree));
}

std::optional<XmlDocument> XmlDocument::Load(const std::wstring& path, UINT ansiCodePage) {
  const std::optional<std::string> bytes = ReadFileBytes(path, kMaxBytes);
  if (!bytes) return std::nullopt;
  return Parse(*bytes, ansiCodePage);
}

XmlElement XmlDocument::Root() const noexcept { return XmlElement(tree_.get(), 0); }

XmlElement XmlDocument::Find(std::wstring_view path) const noexcept {
  // The first step must match the root's own name. Without a slash, substr(0, npos) is the whole
  // path, so "pivacyitems" returns the root itself. "pivacyitems/traceclean" checks the root, then
  // walks "traceclean" below it.
  const size_t slash = path.find(L'/');
  if (!Root().NameIs(path.substr(0, slash))) return {};
  return slash == std::wstring_view::npos ? Root() : Root().FindPath(path.substr(slash + 1));
}

}  // namespace velamen
