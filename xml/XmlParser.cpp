#include "xml/XmlParser.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "xml/XmlEntities.h"
#include "xml/XmlLimits.h"

namespace velamen {
namespace {

enum CharClass : unsigned char {
  kSpace = 1,
  kNameStart = 2,
  kNameChar = 4,
  // Characters that end the quick scan of character data (see DecodeRun).
  kTextSpecial = 8,
  kValueSpecial = 16,
};

constexpr auto kAsciiClasses = [] {
  struct Table {
    unsigned char classes[128] = {};
  } table;
  for (wchar_t c : {L' ', L'\t', L'\r', L'\n'}) table.classes[c] = kSpace;
  for (int c = 0; c < 128; ++c) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter || c == '_' || c == ':') table.classes[c] |= kNameStart | kNameChar;
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') table.classes[c] |= kNameChar;
  }
  for (wchar_t c : {L'\0', L'<', L'&', L'\r'}) table.classes[c] |= kTextSpecial | kValueSpecial;
  for (wchar_t c : {L'"', L'\'', L'\t', L'\n'}) table.classes[c] |= kValueSpecial;
  return table;
}();

// Outside ASCII every character may stand in a name: names in the suite's
// files are ASCII, and refusing a file over a rare letter would lose it.
bool Is(wchar_t c, CharClass what) {
  return c < 128 ? (kAsciiClasses.classes[c] & what) != 0 : (what & (kNameStart | kNameChar)) != 0;
}

bool IsXmlCharacter(uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

int DigitValue(wchar_t c, int base) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (base == 16 && c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (base == 16 && c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

bool HasDuplicateNames(std::span<const XmlAttribute> attributes) {
  constexpr size_t kPairwiseLimit = 8;
  if (attributes.size() <= kPairwiseLimit) {
    for (size_t i = 1; i < attributes.size(); ++i) {
      for (size_t j = 0; j < i; ++j) {
        if (attributes[i].name == attributes[j].name) return true;
      }
    }
    return false;
  }
  // Sorting keeps an element with thousands of attributes from costing
  // quadratic time.
  std::vector<std::wstring_view> names;
  names.reserve(attributes.size());
  for (const XmlAttribute& attribute : attributes) names.push_back(attribute.name);
  std::sort(names.begin(), names.end());
  return std::adjacent_find(names.begin(), names.end()) != names.end();
}

// Reads the text at `p_` (a null-terminated buffer whose only null is its
// end) with no recursion: open elements sit on an explicit stack.
class Parser {
 public:
  explicit Parser(XmlTree& tree) : tree_(tree), p_(tree.buffer.data()) {}

  bool Run() {
    if (StartsWith(L"<?xml") && Is(p_[5], kSpace) && !SkipPast(L"?>")) return false;
    if (!SkipMisc(/*beforeRoot=*/true)) return false;
    if (!ParseRoot()) return false;
    return SkipMisc(/*beforeRoot=*/false) && *p_ == 0;
  }

 private:
  struct OpenElement {
    uint32_t index;
    uint32_t lastChild;
    uint32_t lastText;
  };

  // Inline rather than wcsncmp: it runs at every tag, and the terminating
  // null of the buffer ends a mismatch safely.
  template <size_t N>
  static bool StartsWith(const wchar_t* at, const wchar_t (&prefix)[N]) {
    for (size_t i = 0; i + 1 < N; ++i) {
      if (at[i] != prefix[i]) return false;
    }
    return true;
  }
  template <size_t N>
  bool StartsWith(const wchar_t (&prefix)[N]) const {
    return StartsWith(p_, prefix);
  }

  // The next `terminator` at or after p_, or null when the text ends first.
  template <size_t N>
  wchar_t* Find(const wchar_t (&terminator)[N]) const {
    for (wchar_t* at = p_; *at != 0; ++at) {
      if (*at == terminator[0] && StartsWith(at, terminator)) return at;
    }
    return nullptr;
  }

  // Moves past the next `terminator`; false when the text ends first.
  template <size_t N>
  bool SkipPast(const wchar_t (&terminator)[N]) {
    wchar_t* found = Find(terminator);
    if (found == nullptr) return false;
    p_ = found + (N - 1);
    return true;
  }

  void SkipSpace() {
    while (Is(*p_, kSpace)) ++p_;
  }

  bool ReadName(std::wstring_view* name) {
    wchar_t* start = p_;
    if (!Is(*p_, kNameStart)) return false;
    while (Is(*++p_, kNameChar)) {
    }
    *name = std::wstring_view(start, static_cast<size_t>(p_ - start));
    return true;
  }

  // Comments, processing instructions and white space around the root; the
  // document type declaration too, once, before it.
  bool SkipMisc(bool beforeRoot) {
    bool sawDoctype = false;
    for (;;) {
      SkipSpace();
      if (StartsWith(L"<!--")) {
        if (!SkipPast(L"-->")) return false;
      } else if (StartsWith(L"<?")) {
        if (!SkipProcessingInstruction()) return false;
      } else if (beforeRoot && !sawDoctype && StartsWith(L"<!DOCTYPE")) {
        if (!SkipDoctype()) return false;
        sawDoctype = true;
      } else {
        return true;
      }
    }
  }

  bool SkipProcessingInstruction() {
    p_ += 2;
    std::wstring_view target;
    if (!ReadName(&target)) return false;
    // Only the XML declaration may use the reserved target, and only at the
    // very start, where Run() took it.
    if (XmlNamesEqual(target, L"xml", XmlCase::kIgnore)) return false;
    if (!Is(*p_, kSpace) && !StartsWith(L"?>")) return false;
    return SkipPast(L"?>");
  }

  // Skipped without interpreting a single declaration: quoted literals,
  // comments and processing instructions are stepped over so that a '>' or
  // ']' inside them does not end the declaration early.
  bool SkipDoctype() {
    p_ += 9;
    if (!Is(*p_, kSpace)) return false;
    bool inSubset = false;
    for (;;) {
      const wchar_t c = *p_;
      if (c == 0) return false;
      if (c == L'"' || c == L'\'') {
        ++p_;
        if (!SkipPast(c == L'"' ? L"\"" : L"'")) return false;
      } else if (inSubset && StartsWith(L"<!--")) {
        if (!SkipPast(L"-->")) return false;
      } else if (inSubset && StartsWith(L"<?")) {
        if (!SkipPast(L"?>")) return false;
      } else if (c == L'[' && !inSubset) {
        inSubset = true;
        ++p_;
      } else if (c == L']' && inSubset) {
        inSubset = false;
        ++p_;
      } else if (c == L'>' && !inSubset) {
        ++p_;
        return true;
      } else {
        ++p_;
      }
    }
  }

  bool ParseRoot() {
    if (*p_ != L'<' || !ParseStartTag()) return false;
    while (!open_.empty()) {
      if (*p_ == 0) return false;
      bool ok = true;
      if (*p_ != L'<') {
        ok = ReadText();
      } else if (p_[1] == L'/') {
        ok = ParseEndTag();
      } else if (StartsWith(L"<!--")) {
        ok = SkipPast(L"-->");
      } else if (StartsWith(L"<![CDATA[")) {
        ok = ReadCdata();
      } else if (p_[1] == L'?') {
        ok = SkipProcessingInstruction();
      } else {
        ok = ParseStartTag();
      }
      if (!ok) return false;
    }
    return true;
  }

  bool ParseStartTag() {
    if (open_.size() == kXmlMaxDepth) return false;
    ++p_;
    XmlTree::Element element;
    if (!ReadName(&element.name)) return false;
    element.firstAttribute = static_cast<uint32_t>(tree_.attributes.size());
    for (;;) {
      const wchar_t* beforeSpace = p_;
      SkipSpace();
      if (*p_ == L'/' || *p_ == L'>') break;
      // Attributes are separated by white space: <a x="1"y="2"> is malformed.
      if (p_ == beforeSpace) return false;
      XmlAttribute attribute;
      if (!ReadName(&attribute.name)) return false;
      SkipSpace();
      if (*p_++ != L'=') return false;
      SkipSpace();
      if (!ReadAttributeValue(&attribute.value)) return false;
      tree_.attributes.push_back(attribute);
    }
    element.attributeCount = static_cast<uint32_t>(tree_.attributes.size()) - element.firstAttribute;
    if (HasDuplicateNames(std::span(tree_.attributes).subspan(element.firstAttribute))) return false;
    const bool empty = *p_ == L'/';
    if (empty && *++p_ != L'>') return false;
    ++p_;

    const auto index = static_cast<uint32_t>(tree_.elements.size());
    tree_.elements.push_back(element);
    if (!open_.empty()) {
      OpenElement& parent = open_.back();
      Append(index, tree_.elements[parent.index].firstChild, parent.lastChild,
             [this](uint32_t child) -> uint32_t& { return tree_.elements[child].nextSibling; });
    }
    if (empty) return true;
    open_.push_back({index, XmlTree::kNone, XmlTree::kNone});
    return true;
  }

  // Links entry `index` at the tail of a list kept as head and tail indices;
  // `next` answers the link field of an entry already in it.
  template <typename NextOf>
  static void Append(uint32_t index, uint32_t& head, uint32_t& tail, NextOf next) {
    (tail == XmlTree::kNone ? head : next(tail)) = index;
    tail = index;
  }

  bool ParseEndTag() {
    p_ += 2;
    std::wstring_view name;
    if (!ReadName(&name) || name != tree_.elements[open_.back().index].name) return false;
    SkipSpace();
    if (*p_++ != L'>') return false;
    open_.pop_back();
    return true;
  }

  void AddText(wchar_t* start, wchar_t* end) {
    if (start == end) return;
    const auto index = static_cast<uint32_t>(tree_.texts.size());
    tree_.texts.push_back({std::wstring_view(start, static_cast<size_t>(end - start))});
    OpenElement& owner = open_.back();
    Append(index, tree_.elements[owner.index].firstText, owner.lastText,
           [this](uint32_t piece) -> uint32_t& { return tree_.texts[piece].next; });
  }

  bool ReadText() {
    wchar_t* start = p_;
    wchar_t* end = nullptr;
    if (!DecodeRun(L'<', /*attribute=*/false, &end)) return false;
    AddText(start, end);
    return true;
  }

  bool ReadCdata() {
    p_ += 9;
    wchar_t* start = p_;
    wchar_t* close = Find(L"]]>");
    if (close == nullptr) return false;
    // Line ends become "\n" here as everywhere else.
    wchar_t* out = start;
    for (wchar_t* in = start; in < close; ++in) {
      if (*in == L'\r') {
        *out++ = L'\n';
        if (in[1] == L'\n') ++in;
      } else {
        *out++ = *in;
      }
    }
    p_ = close + 3;
    AddText(start, out);
    return true;
  }

  bool ReadAttributeValue(std::wstring_view* value) {
    const wchar_t quote = *p_;
    if (quote != L'"' && quote != L'\'') return false;
    wchar_t* start = ++p_;
    wchar_t* end = nullptr;
    if (!DecodeRun(quote, /*attribute=*/true, &end) || *p_ != quote) return false;
    ++p_;
    *value = std::wstring_view(start, static_cast<size_t>(end - start));
    return true;
  }

  // Decodes character data from p_ up to `stop` (not consumed) in place,
  // setting *end past the decoded text: references are replaced, line ends
  // become "\n", and in attribute values tab and line feed become spaces
  // (XML's attribute-value normalisation). A literal '<' is malformed in a
  // value; the end of the text is left for the caller to judge.
  bool DecodeRun(wchar_t stop, bool attribute, wchar_t** end) {
    // Most runs need no rewriting: find the first character that might.
    const CharClass special = attribute ? kValueSpecial : kTextSpecial;
    while (!Is(*p_, special)) ++p_;
    wchar_t* out = p_;
    for (;;) {
      const wchar_t c = *p_;
      if (c == stop || c == 0) break;
      if (c == L'<') return false;
      if (c == L'&') {
        if (!DecodeReference(&out)) return false;
        continue;
      }
      const wchar_t lineEnd = attribute ? L' ' : L'\n';
      if (c == L'\r') {
        *out++ = lineEnd;
        p_ += p_[1] == L'\n' ? 2 : 1;
        continue;
      }
      *out++ = attribute && (c == L'\t' || c == L'\n') ? L' ' : c;
      ++p_;
    }
    *end = out;
    return true;
  }

  // At '&': writes what the reference stands for at *out, which never runs
  // ahead of p_ because every reference is longer than its expansion.
  bool DecodeReference(wchar_t** out) {
    ++p_;
    if (*p_ == L'#') {
      ++p_;
      int base = 10;
      if (*p_ == L'x') {
        base = 16;
        ++p_;
      }
      const wchar_t* digits = p_;
      uint32_t value = 0;
      for (int digit; (digit = DigitValue(*p_, base)) >= 0; ++p_) {
        value = value * base + static_cast<uint32_t>(digit);
        if (value > 0x10FFFF) return false;
      }
      if (p_ == digits || *p_ != L';' || !IsXmlCharacter(value)) return false;
      ++p_;
      if (value >= 0x10000) {
        value -= 0x10000;
        *(*out)++ = static_cast<wchar_t>(0xD800 + (value >> 10));
        *(*out)++ = static_cast<wchar_t>(0xDC00 + (value & 0x3FF));
      } else {
        *(*out)++ = static_cast<wchar_t>(value);
      }
      return true;
    }
    std::wstring_view name;
    if (!ReadName(&name) || *p_ != L';') return false;
    const wchar_t unit = LookupNamedEntity(name);
    if (unit == 0) return false;
    ++p_;
    *(*out)++ = unit;
    return true;
  }

  XmlTree& tree_;
  wchar_t* p_;
  std::vector<OpenElement> open_;
};

}  // namespace

bool ParseXmlTree(XmlTree& tree) { return Parser(tree).Run(); }

}  // namespace velamen
