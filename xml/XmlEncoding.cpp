#include "xml/XmlEncoding.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace velamen {
namespace {

enum class Utf16Order { kLittleEndian, kBigEndian };

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// Windows' numbers for UTF-16, which MultiByteToWideChar cannot convert from:
// declared for 8-bit bytes, they say nothing useful (see DecodeXmlText).
constexpr UINT kUtf16LeCodePage = 1200;
constexpr UINT kUtf16BeCodePage = 1201;

struct EncodingName {
  std::string_view name;
  UINT codePage;
};

// Names a declaration may use besides "windows-<n>" and "cp<n>".
constexpr EncodingName kEncodingNames[] = {
    {"utf-8", CP_UTF8},
    {"utf8", CP_UTF8},
    {"utf-16", kUtf16LeCodePage},
    {"utf-16le", kUtf16LeCodePage},
    {"utf-16be", kUtf16BeCodePage},
    {"ucs-2", kUtf16LeCodePage},
    {"unicode", kUtf16LeCodePage},
    {"gb2312", 936},
    {"gbk", 936},
    {"x-gbk", 936},
    {"gb_2312-80", 936},
    {"csgb2312", 936},
    {"gb18030", 54936},
    {"big5", 950},
    {"shift_jis", 932},
    {"shift-jis", 932},
    {"sjis", 932},
    {"windows-31j", 932},
    {"euc-jp", 20932},
    {"euc-kr", 949},
    {"ks_c_5601-1987", 949},
    {"iso-8859-1", 28591},
    {"latin1", 28591},
    {"iso-8859-2", 28592},
    {"iso-8859-3", 28593},
    {"iso-8859-4", 28594},
    {"iso-8859-5", 28595},
    {"iso-8859-6", 28596},
    {"iso-8859-7", 28597},
    {"iso-8859-8", 28598},
    {"iso-8859-9", 28599},
    {"iso-8859-13", 28603},
    {"iso-8859-15", 28605},
    {"us-ascii", 20127},
    {"ascii", 20127},
    {"koi8-r", 20866},
    {"koi8-u", 21866},
};

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// "windows-1252", "cp936": the number after a known prefix.
UINT NumberedCodePage(std::string_view name) {
  for (std::string_view prefix : {std::string_view("windows-"), std::string_view("cp")}) {
    if (name.size() <= prefix.size() || !EqualsIgnoringAsciiCase(name.substr(0, prefix.size()), prefix)) continue;
    const std::string_view digits = name.substr(prefix.size());
    UINT number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error == std::errc() && end == digits.data() + digits.size()) return number;
  }
  return 0;
}

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The value of the encoding pseudo-attribute of an XML declaration that opens
// 8-bit text; empty when there is no declaration or it names no encoding.
// The declaration's full syntax is the parser's business.
std::string_view DeclaredEncoding(std::string_view bytes) {
  constexpr std::string_view kOpen = "<?xml";
  if (bytes.substr(0, kOpen.size()) != kOpen || bytes.size() <= kOpen.size() || !IsAsciiSpace(bytes[kOpen.size()])) {
    return {};
  }
  const size_t close = bytes.find("?>");
  if (close == std::string_view::npos) return {};
  std::string_view rest = bytes.substr(kOpen.size(), close - kOpen.size());
  const auto skipSpace = [&rest] {
    while (!rest.empty() && IsAsciiSpace(rest.front())) rest.remove_prefix(1);
  };
  for (;;) {
    skipSpace();
    const size_t nameEnd = rest.find_first_of(" \t\r\n=");
    if (rest.empty() || nameEnd == std::string_view::npos) return {};
    const std::string_view name = rest.substr(0, nameEnd);
    rest.remove_prefix(nameEnd);
    skipSpace();
    if (rest.empty() || rest.front() != '=') return {};
    rest.remove_prefix(1);
    skipSpace();
    if (rest.empty() || (rest.front() != '"' && rest.front() != '\'')) return {};
    const size_t valueEnd = rest.find(rest.front(), 1);
    if (valueEnd == std::string_view::npos) return {};
    if (name == "encoding") return rest.substr(1, valueEnd - 1);
    rest.remove_prefix(valueEnd + 1);
  }
}

std::optional<std::wstring> ConvertUtf16(std::string_view bytes, Utf16Order order) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::wstring text(bytes.size() / 2, L'\0');
  std::memcpy(text.data(), bytes.data(), bytes.size());
  if (order == Utf16Order::kBigEndian) {
    for (wchar_t& unit : text) unit = static_cast<wchar_t>(unit << 8 | unit >> 8);
  }
  return text;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no
// sequence cut short. Done here rather than by MultiByteToWideChar because
// how strictly that refuses bad sequences has changed between Windows
// versions, and because one pass is several times faster.
std::optional<std::wstring> ConvertUtf8(std::string_view bytes) {
  // A sequence of n bytes never gives more than n UTF-16 units.
  std::wstring text(bytes.size(), L'\0');
  wchar_t* out = text.data();
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = in + bytes.size();
  while (in < end) {
    const unsigned char lead = *in;
    if (lead < 0x80) {
      *out++ = lead;
      ++in;
      continue;
    }
    size_t length;
    uint32_t value;
    uint32_t smallest;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, value = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, value = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, value = lead & 0x07u, smallest = 0x10000;
    } else {
      return std::nullopt;
    }
    if (static_cast<size_t>(end - in) < length) return std::nullopt;
    for (size_t i = 1; i < length; ++i) {
      if ((in[i] & 0xC0) != 0x80) return std::nullopt;
      value = value << 6 | (in[i] & 0x3Fu);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    in += length;
    if (value >= 0x10000) {
      value -= 0x10000;
      *out++ = static_cast<wchar_t>(0xD800 + (value >> 10));
      *out++ = static_cast<wchar_t>(0xDC00 + (value & 0x3FF));
    } else {
      *out++ = static_cast<wchar_t>(value);
    }
  }
  text.resize(static_cast<size_t>(out - text.data()));
  return text;
}

// Through Windows for the code pages; UTF-8 by the strict reader above.
std::optional<std::wstring> ConvertWithCodePage(std::string_view bytes, UINT codePage) {
  if (codePage == CP_UTF8) return ConvertUtf8(bytes);
  std::wstring text;
  if (bytes.empty()) return text;
  if (bytes.size() > INT_MAX) return std::nullopt;
  const int length = static_cast<int>(bytes.size());
  const int needed = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
  if (needed <= 0) return std::nullopt;
  text.resize(static_cast<size_t>(needed));
  if (::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, text.data(), needed) != needed) {
    return std::nullopt;
  }
  return text;
}

std::optional<std::wstring> Convert8Bit(std::string_view bytes, UINT ansiCodePage) {
  const std::string_view declared = DeclaredEncoding(bytes);
  if (declared.empty()) {
    if (auto text = ConvertWithCodePage(bytes, CP_UTF8)) return text;
    return ConvertWithCodePage(bytes, ansiCodePage);
  }
  UINT codePage = CodePageForEncodingName(declared);
  if (codePage == kUtf16LeCodePage || codePage == kUtf16BeCodePage) codePage = CP_UTF8;
  if (codePage == 0 || (codePage != CP_UTF8 && !::IsValidCodePage(codePage))) return std::nullopt;
  return ConvertWithCodePage(bytes, codePage);
}

// XML's Char production on UTF-16: no C0 controls but tab, line feed and
// carriage return, surrogates only in pairs, no U+FFFE or U+FFFF. Refusing
// them here also refuses text read in a wrong encoding, which is where they
// usually come from.
bool HoldsOnlyXmlCharacters(const std::wstring& text) {
  const size_t size = text.size();
  for (size_t i = 0; i < size; ++i) {
    const wchar_t c = text[i];
    if (c >= 0x20 && c < 0xD800) continue;
    if (c < 0x20) {
      if (c != L'\t' && c != L'\n' && c != L'\r') return false;
    } else if (c <= 0xDBFF) {
      if (i + 1 == size || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c <= 0xDFFF || c >= 0xFFFE) {
      return false;
    }
  }
  return true;
}

}  // namespace

UINT CodePageForEncodingName(std::string_view name) noexcept {
  const auto found =
      std::find_if(std::begin(kEncodingNames), std::end(kEncodingNames),
                   [name](const EncodingName& entry) { return EqualsIgnoringAsciiCase(entry.name, name); });
  return found != std::end(kEncodingNames) ? found->codePage : NumberedCodePage(name);
}

std::optional<std::wstring> DecodeXmlText(std::string_view bytes, UINT ansiCodePage) {
  std::optional<std::wstring> text;
  if (bytes.starts_with(kUtf8Bom)) {
    text = ConvertWithCodePage(bytes.substr(kUtf8Bom.size()), CP_UTF8);
  } else if (bytes.starts_with(kUtf16LeBom)) {
    text = ConvertUtf16(bytes.substr(kUtf16LeBom.size()), Utf16Order::kLittleEndian);
  } else if (bytes.starts_with(kUtf16BeBom)) {
    text = ConvertUtf16(bytes.substr(kUtf16BeBom.size()), Utf16Order::kBigEndian);
  } else if (bytes.size() >= 2 && bytes[1] == '\0') {
    text = ConvertUtf16(bytes, Utf16Order::kLittleEndian);
  } else if (bytes.size() >= 2 && bytes[0] == '\0') {
    text = ConvertUtf16(bytes, Utf16Order::kBigEndian);
  } else {
    text = Convert8Bit(bytes, ansiCodePage);
  }
  if (!text || !HoldsOnlyXmlCharacters(*text)) return std::nullopt;
  return text;
}

}  // namespace velamen
