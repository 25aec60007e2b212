/*
 * Parses skin XML from wide text into a tree of XmlNode values, and turns file bytes into that
 * text. Parser walks text_ with a single position, recursing for nested elements; the first error
 * is kept, every caller returns on it, and Run adds the line where parsing stopped. Run skips a
 * byte order mark, comments, processing instructions and a DOCTYPE around exactly one root
 * element. DecodeXmlBytes picks UTF-16 by its byte order mark and otherwise reads UTF-8, dropping
 * a UTF-8 mark.
 */
#include "suite/skinhost/XmlReader.h"

#include <windows.h>

#include <cwctype>

#include "common/Utf8Text.h"

namespace velamen::skinhost {

// Linear search, first match; the pointer refers into attributes and is null when the key is
// absent.
const std::wstring* XmlNode::Attribute(std::wstring_view key) const {
  for (const auto& [name, value] : attributes) {
    if (name == key) return &value;
  }
  return nullptr;
}

std::wstring XmlNode::AttributeOr(std::wstring_view key, std::wstring_view fallback) const {
  const std::wstring* value = Attribute(key);
  return value ? *value : std::wstring(fallback);
}

namespace {

class Parser {
 public:
  explicit Parser(std::wstring_view text) : text_(text) {}

  XmlParseResult Run() {
    XmlParseResult result;
    SkipProlog();
    // Anything but '<' after the prolog, empty text included, means no root element.
    if (!failed_ && !AtEnd() && Peek() == L'<') {
      result.ok = ParseElement(result.root, 0);
      SkipMisc();
      if (result.ok && !AtEnd()) Fail(L"content after the root element");
    } else if (!failed_) {
      Fail(L"no root element");
    }
    if (failed_) {
      result.ok = false;
      result.error = L"line " + std::to_wstring(Line()) + L": " + error_;
    }
    return result;
  }

 private:
  static constexpr int kMaxDepth = 256;

  bool AtEnd() const { return pos_ >= text_.size(); }
  wchar_t Peek() const { return AtEnd() ? L'\0' : text_[pos_]; }
  bool StartsWith(std::wstring_view s) const { return text_.substr(pos_).starts_with(s); }
  void Fail(std::wstring_view what) {
    // Only the first message is kept; a later, more general Fail from a caller does not replace
    // it.
    if (!failed_) error_ = what;
    failed_ = true;
  }
  int Line() const {
    int line = 1;
    // Counts newlines before pos_, so the reported line is where parsing stopped.
    for (size_t i = 0; i < pos_ && i < text_.size(); ++i) line += text_[i] == L'\n';
    return line;
  }
  void SkipSpace() {
    while (!AtEnd() && std::iswspace(Peek())) ++pos_;
  }
  bool SkipPast(std::wstring_view end) {
    const size_t at = text_.find(end, pos_);
    if (at == std::wstring_view::npos) {
      Fail(L"unterminated markup");
      // Moving to the end makes every caller's loop see AtEnd and stop.
      pos_ = text_.size();
      return false;
    }
    pos_ = at + end.size();
    return true;
  }
  // Comments, processing instructions and a DOCTYPE before or after the root.
  void SkipMisc() {
    for (;;) {
      SkipSpace();
      if (StartsWith(L"<!--")) {
        if (!SkipPast(L"-->")) return;
      } else if (StartsWith(L"<?")) {
        if (!SkipPast(L"?>")) return;
      } else if (StartsWith(L"<!DOCTYPE")) {
        if (!SkipPast(L">")) return;
      } else {
        return;
      }
    }
  }
  void SkipProlog() {
    // A leading byte order mark left in the decoded text is skipped before anything else.
    if (Peek() == 0xFEFF) ++pos_;
    SkipMisc();
  }
  static bool IsNameChar(wchar_t c) {
    // Any character above ASCII counts as a name character, and nothing checks what a name starts
    // with.
    return std::iswalnum(c) || c == L'_' || c == L'-' || c == L'.' || c == L':' || c > 0x7F;
  }
  std::wstring ParseName() {
    const size_t start = pos_;
    while (!AtEnd() && IsNameChar(Peek())) ++pos_;
    if (start == pos_) Fail(L"expected a name");
    return std::wstring(text_.substr(start, pos_ - start));
  }
  // Appends text with entities resolved, up to (not including) stop.
  void AppendDecoded(std::wstring& out, wchar_t stop) {
    while (!AtEnd() && Peek() != stop) {
      const wchar_t c = text_[pos_];
      if (c == L'&') {
        const size_t semi = text_.find(L';', pos_);
        // The ';' must lie within 10 characters of the '&': "&#x10FFFF;" spans 9 and passes.
        if (semi == std::wstring_view::npos || semi - pos_ > 10) return Fail(L"bad entity");
        const std::wstring_view entity = text_.substr(pos_ + 1, semi - pos_ - 1);
        if (!AppendEntity(out, entity)) return Fail(L"unknown entity");
        pos_ = semi + 1;
      } else {
        out.push_back(c);
        ++pos_;
      }
    }
  }
  static bool AppendEntity(std::wstring& out, std::wstring_view entity) {
    if (entity == L"lt") return out.push_back(L'<'), true;
    if (entity == L"gt") return out.push_back(L'>'), true;
    if (entity == L"amp") return out.push_back(L'&'), true;
    if (entity == L"quot") return out.push_back(L'"'), true;
    if (entity == L"apos") return out.push_back(L'\''), true;
    if (entity.size() < 2 || entity[0] != L'#') return false;
    const bool hex = entity[1] == L'x' || entity[1] == L'X';
    unsigned long code = 0;
    const std::wstring_view digits = entity.substr(hex ? 2 : 1);
    if (digits.empty()) return false;
    for (wchar_t d : digits) {
      int v;
      if (d >= L'0' && d <= L'9') v = d - L'0';
      else if (hex && d >= L'a' && d <= L'f') v = d - L'a' + 10;
      else if (hex && d >= L'A' && d <= L'F') v = d - L'A' + 10;
      else return false;
      code = code * (hex ? 16 : 10) + v;
      // Checked after each digit, so a long digit string stops before code can overflow.
      if (code > 0x10FFFF) return false;
    }
    if (code == 0) return false;
    // Code points above 0xFFFF become a UTF-16 surrogate pair: 0x1F600 minus 0x10000 is 0xF600,
    // giving 0xD83D and 0xDE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<wchar_t>(code));
    }
    return true;
  }
  bool ParseAttributes(XmlNode& node, bool& selfClosing) {
    for (;;) {
      SkipSpace();
      if (AtEnd()) return Fail(L"unterminated start tag"), false;
      // "/>" is tested before a plain '>' so a self-closing tag is not read as an open one.
      if (StartsWith(L"/>")) {
        pos_ += 2;
        selfClosing = true;
        return true;
      }
      if (Peek() == L'>') {
        ++pos_;
        selfClosing = false;
        return true;
      }
      std::wstring name = ParseName();
      if (failed_) return false;
      SkipSpace();
      if (Peek() != L'=') return Fail(L"expected '=' after an attribute name"), false;
      ++pos_;
      SkipSpace();
      const wchar_t quote = Peek();
      if (quote != L'"' && quote != L'\'') return Fail(L"expected a quoted attribute value"), false;
      ++pos_;
      std::wstring value;
      // Decoding stops only at the opening quote's kind, so the other quote may appear inside the
      // value.
      AppendDecoded(value, quote);
      if (failed_ || AtEnd()) return Fail(L"unterminated attribute value"), false;
      ++pos_;
      // A repeated attribute name fails the whole parse.
      if (node.Attribute(name)) return Fail(L"duplicate attribute " + name), false;
      node.attributes.emplace_back(std::move(name), std::move(value));
    }
  }
  bool ParseElement(XmlNode& node, int depth) {
    // Bounds recursion at 256 nested levels.
    if (depth > kMaxDepth) return Fail(L"elements nested too deeply"), false;
    ++pos_;  // '<'
    node.name = ParseName();
    if (failed_) return false;
    bool selfClosing = false;
    if (!ParseAttributes(node, selfClosing)) return false;
    if (selfClosing) return true;
    for (;;) {
      if (AtEnd()) return Fail(L"missing </" + node.name + L">"), false;
      if (StartsWith(L"</")) {
        pos_ += 2;
        const std::wstring end = ParseName();
        SkipSpace();
        // When the end tag has no name, ParseName has already failed, so "expected a name" is the
        // message reported.
        if (failed_ || end != node.name || Peek() != L'>') return Fail(L"mismatched end tag </" + end + L">"), false;
        ++pos_;
        return true;
      }
      if (StartsWith(L"<!--")) {
        if (!SkipPast(L"-->")) return false;
      } else if (StartsWith(L"<![CDATA[")) {
        pos_ += 9;
        const size_t end = text_.find(L"]]>", pos_);
        if (end == std::wstring_view::npos) return Fail(L"unterminated CDATA"), false;
        // CDATA content goes into text raw, without entity decoding, and joins any other text of
        // the element.
        node.text.append(text_.substr(pos_, end - pos_));
        pos_ = end + 3;
      } else if (StartsWith(L"<?")) {
        if (!SkipPast(L"?>")) return false;
      } else if (Peek() == L'<') {
        XmlNode child;
        if (!ParseElement(child, depth + 1)) return false;
        node.children.push_back(std::move(child));
      } else {
        // Text between children, whitespace included, is appended to the same string, so an
        // element's text is all its text segments joined.
        AppendDecoded(node.text, L'<');
        if (failed_) return false;
      }
    }
  }

  std::wstring_view text_;
  size_t pos_ = 0;
  bool failed_ = false;
  std::wstring error_;
};

}  // namespace

XmlParseResult ParseXml(std::wstring_view text) { return Parser(text).Run(); }

std::wstring DecodeXmlBytes(const std::string& bytes) {
  auto byteAt = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 2 && ((byteAt(0) == 0xFF && byteAt(1) == 0xFE) || (byteAt(0) == 0xFE && byteAt(1) == 0xFF))) {
    const bool little = byteAt(0) == 0xFF;
    std::wstring out;
    // Two bytes per unit in the marked order; an odd trailing byte is dropped, and units are
    // stored as read.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      out.push_back(static_cast<wchar_t>(little ? byteAt(i) | (byteAt(i + 1) << 8) : (byteAt(i) << 8) | byteAt(i + 1)));
    }
    return out;
  }
  size_t start = 0;
  if (bytes.size() >= 3 && byteAt(0) == 0xEF && byteAt(1) == 0xBB && byteAt(2) == 0xBF) start = 3;
  return WideFromUtf8(std::string_view(bytes).substr(start));
}

}  // namespace velamen::skinhost
