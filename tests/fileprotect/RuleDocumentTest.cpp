/*
 * Checks DecodeRuleDocument, which takes Base64 text of a JSON document and returns the rules
 * listed in its "r" array. Encoded builds that input from JSON text, and the tests cover field
 * mapping, skipped elements, documents of the wrong shape or with wrongly typed fields, deep
 * nesting and noise in the Base64 text.
 */
#include "fileprotect/ProtectRule.h"

#include <gtest/gtest.h>

#include "common/Base64.h"

namespace velamen {
namespace {

// Base64 output is ASCII, so widening each char keeps the text unchanged.
std::wstring Encoded(std::string_view json) {
  const std::string text = Base64Encode(json);
  return std::wstring(text.begin(), text.end());
}

// Maps n to id, rn to name, f to path, t to type and o to enabled; "i" entries give trusted
// programs from in and ip, "a" entries give blocked ones from an and ap, and non-object entries
// such as "skipped" and 42 are dropped.
TEST(RuleDocumentTest, RulesAndTheirEntriesAreReadInDocumentOrder) {
  const std::vector<ProtectRule> rules = DecodeRuleDocument(Encoded(
      R"({"r":[{"n":7,"rn":"mail","f":"C:\\Mail","t":1,"o":true,
                "i":[{"in":3,"ip":"C:\\mail.exe"},"skipped",{"in":4,"ip":"C:\\b.exe"}],
                "a":[{"an":9,"ap":"C:\\spy.exe"}]},
               42,
               {"n":8,"f":"C:\\Docs","t":2,"o":false}]})"));
  ASSERT_EQ(2u, rules.size()) << "an element that is no object is skipped";
  const ProtectRule& mail = rules[0];
  EXPECT_EQ(7u, mail.id);
  EXPECT_EQ(L"mail", mail.name);
  EXPECT_EQ(L"C:\\Mail", mail.path);
  EXPECT_EQ(1u, mail.type);
  EXPECT_TRUE(mail.enabled);
  ASSERT_EQ(2u, mail.trusted.size());
  EXPECT_EQ(3u, mail.trusted[0].number);
  EXPECT_EQ(L"C:\\mail.exe", mail.trusted[0].path);
  EXPECT_EQ(L"C:\\b.exe", mail.trusted[1].path);
  ASSERT_EQ(1u, mail.blocked.size());
  EXPECT_EQ(9u, mail.blocked[0].number);
  EXPECT_EQ(L"C:\\spy.exe", mail.blocked[0].path);
  EXPECT_EQ(8u, rules[1].id);
  EXPECT_EQ(L"", rules[1].name);
  EXPECT_FALSE(rules[1].enabled);
  EXPECT_TRUE(rules[1].trusted.empty());
}

// An "r" that is no array, an array at the top, another key, a truncated document and an empty one
// all give no rules, while a rule with wrongly typed or out-of-range fields is still kept.
TEST(RuleDocumentTest, DocumentsOfAnotherShapeGiveFewerRulesNeverAFault) {
  const struct {
    const char* json;
    size_t rules;
  } cases[] = {
      {R"({"r":{"n":1,"f":"C:\\x"}})", 0},
      {R"([{"r":[]}])", 0},
      {R"({"rules":[{"n":1}]})", 0},
      {R"({"r":[)", 0},
      {"", 0},
      {R"({"r":[{"n":"seven","f":5,"o":"yes","i":{"in":1},"a":[1,2]}]})", 1},
      {R"({"r":[{"n":-1,"t":1e20}]})", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.rules, DecodeRuleDocument(Encoded(c.json)).size()) << c.json;

  // Fields of the wrong type fall back to 0, an empty path and false.
  const std::vector<ProtectRule> odd = DecodeRuleDocument(Encoded(R"({"r":[{"n":"seven","f":5,"o":"yes"}]})"));
  ASSERT_EQ(1u, odd.size());
  EXPECT_EQ(0u, odd[0].id);
  EXPECT_EQ(L"", odd[0].path);
  EXPECT_FALSE(odd[0].enabled);

  // Nesting past the reader's limit is refused, not thrown.
  const std::string deep = R"({"r":[)" + std::string(5000, '[') + std::string(5000, ']') + "]}";
  EXPECT_TRUE(DecodeRuleDocument(Encoded(deep)).empty());
}

// The CR LF goes in at offset 10 and " !" at offset 30 of the already lengthened text; decoding
// must skip all four characters and still give the whole path.
TEST(RuleDocumentTest, LineBreaksAndStrayCharactersInTheTextAreSkipped) {
  std::wstring text = Encoded(R"({"r":[{"n":5,"f":"C:\\A long protected path name","o":true}]})");
  text.insert(10, L"\r\n");
  text.insert(30, L" !");
  const std::vector<ProtectRule> rules = DecodeRuleDocument(text);
  ASSERT_EQ(1u, rules.size());
  EXPECT_EQ(L"C:\\A long protected path name", rules[0].path);
}

}  // namespace
}  // namespace velamen
