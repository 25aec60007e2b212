/*
 * Checks how XmlDocument::Parse chooses the encoding of its bytes: a byte order mark or UTF-16
 * byte layout decides ahead of any declaration, valid UTF-8 is read as UTF-8, a declared code page
 * is converted by its name, and other undeclared text falls back to the code page given as the
 * second argument, or the system's when it is left out. Helpers from XmlTestText turn one wide
 * fixture into UTF-8, code-page or UTF-16 bytes, and ExpectFixtureContent checks that each form
 * yields the same item. The last tests list inputs that must be refused and an astral character
 * that must survive.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/xml/XmlTestText.h"
#include "xml/XmlDocument.h"

namespace velamen {
namespace {

using namespace std::string_literals;
using test::ByteOrderMark;
using test::CodePageBytes;
using test::Utf16BeBytes;
using test::Utf16LeBytes;

// A document whose names, attribute values and text leave ASCII.
std::wstring Fixture(std::wstring_view encoding) {
  // The declaration is added only for a non-empty encoding; every line ends in CR LF, so line-end
  // handling is exercised in each form.
  std::wstring declaration;
  if (!encoding.empty()) declaration = L"<?xml version=\"1.0\" encoding=\"" + std::wstring(encoding) + L"\"?>\r\n";
  return declaration +
         L"<pivacyitems>\r\n  <traceclean>\r\n    <item name=\"隐私清理\" id=\"7\">中文 text</item>\r\n"
         L"  </traceclean>\r\n</pivacyitems>\r\n";
}

// An ASSERT here ends only this helper, so the caller's loop goes on with its next case.
void ExpectFixtureContent(const std::optional<XmlDocument>& document) {
  ASSERT_TRUE(document);
  const XmlElement item = document->Find(L"pivacyitems/traceclean/item");
  ASSERT_TRUE(item);
  EXPECT_EQ(L"隐私清理", item.Attribute(L"name"));
  EXPECT_EQ(L"7", item.Attribute(L"id"));
  EXPECT_EQ(L"中文 text", item.Text());
}

TEST(XmlEncodingTest, EveryUnicodeFormReadsTheSameDocument) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"UTF-8 declared", CodePageBytes(Fixture(L"utf-8"), CP_UTF8)},
      {"UTF-8 undeclared", CodePageBytes(Fixture(L""), CP_UTF8)},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + CodePageBytes(Fixture(L"UTF-8"), CP_UTF8)},
      {"UTF-16LE with BOM", Utf16LeBytes(Fixture(L"utf-16"), ByteOrderMark::kWith)},
      {"UTF-16BE with BOM", Utf16BeBytes(Fixture(L"utf-16"), ByteOrderMark::kWith)},
      {"UTF-16LE without BOM", Utf16LeBytes(Fixture(L"utf-16"))},
      {"UTF-16BE without BOM", Utf16BeBytes(Fixture(L"UTF-16"))},
      {"UTF-16LE undeclared", Utf16LeBytes(Fixture(L""))},
      {"UTF-16BE undeclared", Utf16BeBytes(Fixture(L""))},
      // The byte order decides, not a declaration copied from another file.
      {"UTF-16LE declaring gbk", Utf16LeBytes(Fixture(L"gbk"), ByteOrderMark::kWith)},
      {"UTF-8 BOM declaring gbk", "\xEF\xBB\xBF" + CodePageBytes(Fixture(L"gbk"), CP_UTF8)},
      // A file converted to UTF-8 that kept its old declaration.
      {"UTF-8 declaring utf-16", CodePageBytes(Fixture(L"utf-16"), CP_UTF8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fallback 1252 cannot read the Chinese text, so each case passes only if the encoding was
    // found from the bytes themselves.
    ExpectFixtureContent(XmlDocument::Parse(c.bytes, 1252));
  }
}

TEST(XmlEncodingTest, DeclaredChineseCodePagesConvertWhateverTheSystemCodePage) {
  // "gb18030" maps to code page 54936, which Wine cannot convert.
  for (const wchar_t* name : {L"gb2312", L"GBK", L"cp936", L"x-gbk"}) {
    SCOPED_TRACE(testing::Message() << name);
    // The bytes are in code page 936 under each declared name while the fallback is 1252, so only
    // honouring the declared name reads them.
    ExpectFixtureContent(XmlDocument::Parse(CodePageBytes(Fixture(name), 936), 1252));
  }
  // Written by hand, so that the converter under test is not its own oracle.
  const std::string handWritten =
      "<?xml version='1.0' encoding='gb2312'?><r a=\"\xD6\xD0\xCE\xC4\">\xD2\xFE\xCB\xBD</r>";
  const auto document = XmlDocument::Parse(handWritten, 1252);
  ASSERT_TRUE(document);
  EXPECT_EQ(L"中文", document->Root().Attribute(L"a"));
  EXPECT_EQ(L"隐私", document->Root().Text());
}

TEST(XmlEncodingTest, DeclaredWesternCodePagesConvert) {
  const struct {
    const char* encoding;
    std::string byte;
    const wchar_t* text;
  } cases[] = {
      {"iso-8859-1", "\xE9", L"é"},   {"ISO-8859-1", "\xE9", L"é"},  {"windows-1252", "\x80", L"€"},
      {"windows-1252", "\xE9", L"é"}, {"iso-8859-15", "\xA4", L"€"}, {"windows-1251", "\xC4", L"Д"},
      {"koi8-r", "\xE4", L"Д"},       {"us-ascii", "A", L"A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding);
    const std::string bytes = "<?xml version=\"1.0\" encoding=\""s + c.encoding + "\" ?><r>" + c.byte + "</r>";
    // The fallback here is 936, so a Western byte gives the expected character only if the
    // declared name was honoured, in either letter case.
    const auto document = XmlDocument::Parse(bytes, 936);
    ASSERT_TRUE(document);
    EXPECT_EQ(c.text, document->Root().Text());
  }
}

TEST(XmlEncodingTest, UndeclaredTextThatIsNotUtf8IsReadInTheAnsiCodePage) {
  const std::string gbk = "<r>\xD6\xD0\xCE\xC4</r>";
  // No declaration and bytes that are not valid UTF-8: the code page passed in, 936, decides.
  const auto chinese = XmlDocument::Parse(gbk, 936);
  ASSERT_TRUE(chinese);
  EXPECT_EQ(L"中文", chinese->Root().Text());

  // A declaration without an encoding counts as undeclared, so 1252 reads the single byte.
  const auto western = XmlDocument::Parse("<?xml version=\"1.0\"?><r>caf\xE9</r>", 1252);
  ASSERT_TRUE(western);
  EXPECT_EQ(L"café", western->Root().Text());

  // Valid UTF-8 stays UTF-8 even where the code page could read it too.
  const auto utf8 = XmlDocument::Parse("<r>caf\xC3\xA9</r>", 1252);
  ASSERT_TRUE(utf8);
  EXPECT_EQ(L"café", utf8->Root().Text());

  // The default is the system's code page, whatever it is here.
  const auto system = XmlDocument::Parse(gbk);
  ASSERT_TRUE(system);
  // Leaving out the code page must read the same as passing GetACP explicitly.
  EXPECT_EQ(XmlDocument::Parse(gbk, ::GetACP())->Root().Text(), system->Root().Text());
}

TEST(XmlEncodingTest, BadEncodingIsMalformed) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"invalid UTF-8 declared", "<?xml version=\"1.0\" encoding=\"utf-8\"?><r>\xC3\x28</r>"},
      {"truncated UTF-8 sequence declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xE4\xB8</r>"},
      {"overlong UTF-8 declared", "<?xml version=\"1.0\" encoding=\"utf-8\"?><r>\xC0\xAF</r>"},
      {"invalid UTF-8 after BOM", "\xEF\xBB\xBF<r>\xFF</r>"},
      {"UTF-8 lone continuation byte", "\xEF\xBB\xBF<r>\x80</r>"},
      {"UTF-8 overlong two-byte lead", "\xEF\xBB\xBF<r>\xC1\xBF</r>"},
      {"UTF-8 overlong three bytes", "\xEF\xBB\xBF<r>\xE0\x9F\xBF</r>"},
      {"UTF-8 encoded surrogate", "\xEF\xBB\xBF<r>\xED\xA0\x80</r>"},
      {"UTF-8 above U+10FFFF", "\xEF\xBB\xBF<r>\xF4\x90\x80\x80</r>"},
      {"UTF-8 five-byte lead", "\xEF\xBB\xBF<r>\xF8\x88\x80\x80\x80</r>"},
      {"UTF-8 cut at the end", "\xEF\xBB\xBF<r/>\xE4\xB8"},
      {"invalid GBK declared", "<?xml version=\"1.0\" encoding=\"gbk\"?><r>\x81\x20</r>"},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-no-such-charset\"?><r/>"},
      {"uninstalled code page", "<?xml version=\"1.0\" encoding=\"cp99999\"?><r/>"},
      {"odd-length UTF-16LE", Utf16LeBytes(L"<r>text</r>", ByteOrderMark::kWith) + "x"},
      {"odd-length UTF-16BE", Utf16BeBytes(L"<r>text</r>").substr(1)},
      {"lone high surrogate", Utf16LeBytes(L"<r>\xD83D</r>", ByteOrderMark::kWith)},
      {"lone low surrogate", Utf16BeBytes(L"<r>\xDE00</r>", ByteOrderMark::kWith)},
      {"swapped surrogates", Utf16LeBytes(L"<r>\xDE00\xD83D</r>", ByteOrderMark::kWith)},
      {"NUL in UTF-8", "<r>a\0b</r>"s},
      {"control character", "<r>a\x01</r>"},
      {"U+FFFF", "<r>\xEF\xBF\xBF</r>"},
      {"UTF-32LE", "<\0\0\0r\0\0\0/\0\0\0>\0\0\0"s},
  };
  // Every row must be refused as a whole: broken, overlong or cut UTF-8, surrogates encoded in
  // UTF-8 or unpaired in UTF-16, odd byte counts, bytes a declared code page cannot map, unknown
  // or uninstalled encodings, characters XML forbids, and UTF-32.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(XmlDocument::Parse(c.bytes, 1252));
  }
}

TEST(XmlEncodingTest, AstralCharactersSurviveEveryEncoding) {
  // The surrogate pair must come back as the same two units from UTF-8 and from both UTF-16 byte
  // orders, with and without a mark.
  const std::wstring text = L"<r>\xD83D\xDE00</r>";  // U+1F600
  for (const std::string& bytes : {CodePageBytes(text, CP_UTF8), Utf16LeBytes(text), Utf16BeBytes(text),
                                   Utf16LeBytes(text, ByteOrderMark::kWith)}) {
    const auto document = XmlDocument::Parse(bytes, 1252);
    ASSERT_TRUE(document);
    EXPECT_EQ(L"\xD83D\xDE00", document->Root().Text());
  }
}

}  // namespace
}  // namespace velamen
