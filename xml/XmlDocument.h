#pragma once
// A read-only XML document: parsed whole, then walked by element name.
//
//   auto document = XmlDocument::Load(path);
//   if (!document) return;  // missing, unreadable or malformed: all the same
//   for (XmlElement item : document->Find(L"pivacyitems/traceclean").Children()) {
//     if (!item.NameIs(L"item", XmlCase::kIgnore)) continue;
//     for (const XmlAttribute& attribute : item.Attributes()) ...
//   }
//
// A document is either complete or absent: any fault anywhere in the file
// (truncation, mismatched tags, bad encoding, unknown entity, duplicate
// attribute, anything after the root element) makes loading answer nothing,
// so no caller ever sees half a file. Comments, processing instructions and
// the document type declaration are skipped; entities a DOCTYPE declares are
// never expanded (using one counts as an unknown entity), so neither external
// files nor expansion bombs can be reached.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "xml/XmlAttribute.h"
#include "xml/XmlLimits.h"

namespace velamen {

struct XmlTree;

class XmlChildren;

// A handle to one element, or to none (false in a boolean context; every
// query on none answers empty). Cheap to copy; valid while the document lives.
class XmlElement {
 public:
  XmlElement() noexcept = default;

  explicit operator bool() const noexcept { return tree_ != nullptr; }
  bool operator==(const XmlElement&) const noexcept = default;

  std::wstring_view Name() const noexcept;
  bool NameIs(std::wstring_view name, XmlCase mode = XmlCase::kExact) const noexcept;

  // In document order.
  std::span<const XmlAttribute> Attributes() const noexcept;
  // The first attribute with that name (there is at most one with a given
  // exact name), or nothing.
  std::optional<std::wstring_view> Attribute(std::wstring_view name, XmlCase mode = XmlCase::kExact) const noexcept;

  // The element's own character data (text and CDATA sections, references
  // decoded, line ends as "\n"), without that of its child elements.
  std::wstring Text() const;

  XmlElement FirstChild() const noexcept;
  XmlElement NextSibling() const noexcept;
  // Child elements in document order, for range-for.
  XmlChildren Children() const noexcept;
  // The first child element with that name.
  XmlElement Child(std::wstring_view name, XmlCase mode = XmlCase::kExact) const noexcept;
  // Walks names separated by "/" below this element, taking the first child
  // of each name ("a/b" is Child(L"a").Child(L"b")). An empty step ("",
  // "a//b", "a/") finds nothing.
  XmlElement FindPath(std::wstring_view path) const noexcept;

 private:
  friend class XmlDocument;
  XmlElement(const XmlTree* tree, uint32_t index) noexcept : tree_(tree), index_(index) {}

  const XmlTree* tree_ = nullptr;
  uint32_t index_ = 0;
};

class XmlChildren {
 public:
  class Iterator {
   public:
    explicit Iterator(XmlElement element) noexcept : element_(element) {}
    XmlElement operator*() const noexcept { return element_; }
    Iterator& operator++() noexcept {
      element_ = element_.NextSibling();
      return *this;
    }
    bool operator==(const Iterator&) const noexcept = default;

   private:
    XmlElement element_;
  };

  explicit XmlChildren(XmlElement first) noexcept : first_(first) {}
  Iterator begin() const noexcept { return Iterator(first_); }
  Iterator end() const noexcept { return Iterator(XmlElement()); }

 private:
  XmlElement first_;
};

class XmlDocument {
 public:
  // Documents larger than this are refused rather than risk exhausting a
  // 32-bit address space; configuration files are a few kilobytes.
  static constexpr size_t kMaxBytes = 128u << 20;
  // Elements nested deeper than this make the document malformed, which
  // keeps any recursive walk of the tree off the end of its stack.
  static constexpr size_t kMaxDepth = kXmlMaxDepth;

  // Parses a whole file held in memory; encodings as DecodeXmlText reads
  // them, text in no declared encoding and not UTF-8 read in `ansiCodePage`.
  static std::optional<XmlDocument> Parse(std::string_view bytes, UINT ansiCodePage = CP_ACP);
  // Reads and parses a file; nothing when it is missing, unreadable (also
  // when another process holds it open for writing) or malformed.
  static std::optional<XmlDocument> Load(const std::wstring& path, UINT ansiCodePage = CP_ACP);

  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;
  ~XmlDocument();

  XmlElement Root() const noexcept;
  // Walks a "/"-separated path from the root element; the first step names
  // the root itself ("pivacyitems/traceclean"), so the path reads as the file
  // does. Names are compared exactly, as XML names are case-sensitive.
  XmlElement Find(std::wstring_view path) const noexcept;

 private:
  explicit XmlDocument(std::unique_ptr<const XmlTree> tree) noexcept;

  std::unique_ptr<const XmlTree> tree_;  // never null; element handles point into it
};

}  // namespace velamen
