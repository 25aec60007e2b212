/*
 * Covers the parts of the console program that touch neither processes nor disk. These are reading
 * arguments into a command, choosing categories by id or key, exit codes from finished reports,
 * the JSON documents built from trace and check reports, and the text helpers for sizes and
 * markup. Each test builds its inputs by hand and compares the resulting fields, so a change in
 * any of these rules shows up here first.
 */
#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

#include "cli/CategorySelection.h"
#include "cli/CheckSession.h"
#include "cli/CliCommand.h"
#include "cli/CliJson.h"
#include "cli/CliText.h"
#include "examine/ScanGroups.h"
#include "tests/cli/JsonDocument.h"

namespace velamen {
namespace {

// Options may come before or after the verb and its arguments. A "--help" anywhere turns the
// command into help, whatever verb stands with it.
TEST(CliCommandTest, ReadsEachCommandWithItsArgumentsAndOptionsAnywhere) {
  const struct {
    std::vector<std::wstring> arguments;
    CliVerb verb;
    bool json;
    bool fix;
    bool yes;
    std::vector<std::wstring> categories;
  } cases[] = {
      {{L"check"}, CliVerb::kCheck, false, false, false, {}},
      {{L"--json", L"check", L"--fix"}, CliVerb::kCheck, true, true, false, {}},
      {{L"list", L"--json"}, CliVerb::kList, true, false, false, {}},
      {{L"preview", L"8", L"chrome"}, CliVerb::kPreview, false, false, false, {L"8", L"chrome"}},
      {{L"clean", L"--yes", L"mru", L"--json"}, CliVerb::kClean, true, false, true, {L"mru"}},
      {{L"status"}, CliVerb::kStatus, false, false, false, {}},
      {{L"list", L"--help"}, CliVerb::kHelp, false, false, false, {}},
  };
  for (const auto& c : cases) {
    const ParsedCommandLine parsed = ParseCliArguments(c.arguments);
    ASSERT_TRUE(parsed.command.has_value()) << c.arguments.size();
    EXPECT_EQ(parsed.command->verb, c.verb);
    EXPECT_EQ(parsed.command->json, c.json);
    EXPECT_EQ(parsed.command->fix, c.fix);
    EXPECT_EQ(parsed.command->yes, c.yes);
    EXPECT_EQ(parsed.command->categories, c.categories);
  }
  // "protect" takes exactly a kind and an on/off word; "off" gives protectOn false.
  const ParsedCommandLine protect = ParseCliArguments({L"protect", L"camera", L"off"});
  ASSERT_TRUE(protect.command.has_value());
  EXPECT_EQ(protect.command->protectKind, L"camera");
  EXPECT_FALSE(protect.command->protectOn);
}

// Refused here are: no verb, an unknown verb, options alone, an argument list cannot take, an
// unknown option, an option the verb does not allow ("--fix" on preview, "--yes" on check), and
// protect with a missing, unknown or extra state word. Each refusal leaves an error text.
TEST(CliCommandTest, RefusesWhatIsNoCommandAndRemembersJson) {
  const std::vector<std::vector<std::wstring>> cases = {
      {},
      {L"scan"},
      {L"--json"},
      {L"list", L"extra"},
      {L"check", L"--force"},
      {L"preview", L"--fix"},
      {L"check", L"--yes"},
      {L"protect", L"camera"},
      {L"protect", L"camera", L"maybe"},
      {L"protect", L"camera", L"on", L"now"},
  };
  for (const auto& arguments : cases) {
    const ParsedCommandLine parsed = ParseCliArguments(arguments);
    EXPECT_FALSE(parsed.command.has_value()) << arguments.size();
    EXPECT_FALSE(parsed.error.empty());
  }
  // The json flag is kept even when parsing fails, so the error itself can still be written as
  // JSON.
  EXPECT_TRUE(ParseCliArguments({L"--json", L"bogus"}).json);
}

// Nothing typed selects the default-checked ids, here 8 and 20. Keys match without regard to case,
// a repeated name counts once, and ids come back in list order. Any unknown name is reported
// instead of a partial selection. "020" is unknown, so ids match as exact text, not as numbers,
// and an empty key such as a file-trace item's can never be typed.
TEST(CategorySelectionTest, NamesByIdOrKeyElseTheDefaultChecked) {
  const std::vector<CategoryInfo> categories = {
      {8, L"", L"临时文件", true}, {7, L"", L"看片记录", false}, {20, L"chrome", L"Google Chrome", true},
      {27, L"clipboard", L"剪贴板", false}};
  const struct {
    std::vector<std::wstring> typed;
    std::vector<int> ids;
    std::wstring unknown;
  } cases[] = {
      {{}, {8, 20}, L""},
      {{L"27"}, {27}, L""},
      {{L"CHROME", L"7", L"chrome"}, {7, 20}, L""},  // list order, each once
      {{L"8", L"firefox"}, {}, L"firefox"},
      {{L"temp"}, {}, L"temp"},  // file-trace items have no key
      {{L"020"}, {}, L"020"},
  };
  for (const auto& c : cases) {
    const CategorySelection selection = SelectCategories(c.typed, categories);
    EXPECT_EQ(selection.unknown, c.unknown);
    if (c.unknown.empty()) {
      EXPECT_EQ(selection.ids, c.ids);
    }
  }
}

// A clean with nothing remained counts as done even though traces were found. A clean that left
// traces counts as found. A stop outweighs everything.
TEST(CliReportTest, ExitCodeSaysWhetherSomethingWasFoundOrTheRunStopped) {
  TraceReport empty;
  TraceReport found;
  found.categories.push_back({{8, L"", L"临时文件", true}, {{TraceKind::kFile, L"C:\\t\\a.tmp", 5}}, {}, 0});
  TraceReport cleanedAll = found;
  cleanedAll.cleaned = true;
  TraceReport cleanedSome = cleanedAll;
  // Copying every trace into remained makes the clean look as if nothing could be deleted.
  cleanedSome.categories[0].remained = cleanedSome.categories[0].traces;
  TraceReport stopped = empty;
  stopped.stopped = true;
  const struct {
    const TraceReport* report;
    int code;
  } cases[] = {{&empty, kExitDone}, {&found, kExitFound}, {&cleanedAll, kExitDone},
               {&cleanedSome, kExitFound}, {&stopped, kExitFailure}};
  for (const auto& c : cases) EXPECT_EQ(TraceExitCode(*c.report), c.code);

  // One safe-group item gives done; adding an item in the fix group gives found; a stop then gives
  // failure regardless of the items.
  CheckReport check;
  check.items.push_back({15, L"闲时防护", L"", 0, 2, kSafeGroup, false, true});
  EXPECT_EQ(CheckExitCode(check), kExitDone);
  check.items.push_back({8, L"临时文件", L"", 2, 2, kFixGroup, true, true});
  EXPECT_EQ(CheckExitCode(check), kExitFound);
  check.stopped = true;
  EXPECT_EQ(CheckExitCode(check), kExitFailure);
}

// The count adds the traces of both categories (2 + 1 = 3), and bytes adds their sizes (1000 + 0 =
// 1000).
TEST(CliJsonTest, TraceDocumentCarriesEveryTraceWithTotalsAndTheCleanResult) {
  TraceReport report;
  report.categories.push_back({{8, L"", L"临时文件", true},
                               {{TraceKind::kFile, L"C:\\t\\a.tmp", 1000}, {TraceKind::kFolder, L"C:\\t\\d", 0}},
                               {},
                               0});
  report.categories.push_back(
      {{26, L"mru", L"最近使用记录", true}, {{TraceKind::kRegistry, L"HKEY_CURRENT_USER\\k:v", 0}}, {}, 0});
  Json::Value preview = test::ParseJsonDocument(TraceJson(report));
  EXPECT_EQ(preview["command"].asString(), "preview");
  EXPECT_EQ(preview["count"].asUInt64(), 3u);
  EXPECT_EQ(preview["bytes"].asUInt64(), 1000u);
  ASSERT_EQ(preview["categories"].size(), 2u);
  // The empty key of a file-trace item comes out as null, not as an empty string.
  EXPECT_TRUE(preview["categories"][0]["key"].isNull());
  EXPECT_EQ(preview["categories"][0]["name"].asString(), "\xE4\xB8\xB4\xE6\x97\xB6\xE6\x96\x87\xE4\xBB\xB6");
  EXPECT_EQ(preview["categories"][0]["traces"][0]["size"].asUInt64(), 1000u);
  // The folder trace, with size 0, carries no size member at all.
  EXPECT_FALSE(preview["categories"][0]["traces"][1].isMember("size"));
  EXPECT_EQ(preview["categories"][1]["traces"][0]["kind"].asString(), "registry");
  EXPECT_EQ(preview["categories"][1]["traces"][0]["path"].asString(), "HKEY_CURRENT_USER\\k:v");
  EXPECT_FALSE(preview.isMember("freedBytes"));

  // forClean switches the command to "clean" and adds the clean's totals. remainedCount counts the
  // one remained trace and freedBytes sums the categories' freed bytes.
  report.forClean = true;
  report.cleaned = true;
  report.categories[0].remained.push_back(report.categories[0].traces[1]);
  report.categories[0].freedBytes = 1000;
  Json::Value clean = test::ParseJsonDocument(TraceJson(report));
  EXPECT_EQ(clean["command"].asString(), "clean");
  EXPECT_TRUE(clean["cleaned"].asBool());
  EXPECT_EQ(clean["remainedCount"].asUInt64(), 1u);
  EXPECT_EQ(clean["freedBytes"].asUInt64(), 1000u);
  EXPECT_EQ(clean["categories"][0]["remained"][0]["path"].asString(), "C:\\t\\d");
}

// Groups come out in the order safe, fix, optional, each holding its items in input order. Item 6
// therefore follows item 15 as the second safe item.
TEST(CliJsonTest, CheckDocumentGroupsItemsAsThePageDoes) {
  CheckReport report;
  report.items = {{15, L"闲时防护", L"已开启", 0, 2, kSafeGroup, false, true},
                  {8, L"临时文件", L"发现 3 个", 2, 2, kFixGroup, true, true},
                  {7, L"看片记录", L"", 1, 1, kOptionalGroup, true, false},
                  {6, L"上网看图", L"", 0, 2, kSafeGroup, false, true}};
  const Json::Value document = test::ParseJsonDocument(CheckJson(report));
  ASSERT_EQ(document["groups"].size(), 3u);
  const LONG order[] = {kSafeGroup, kFixGroup, kOptionalGroup};
  const size_t sizes[] = {2, 1, 1};
  for (Json::ArrayIndex index = 0; index < 3; ++index) {
    EXPECT_EQ(document["groups"][index]["group"].asInt(), order[index]);
    EXPECT_EQ(document["groups"][index]["items"].size(), sizes[index]);
  }
  EXPECT_EQ(document["groups"][0]["items"][1]["id"].asInt(), 6);
  // Two of the four items, the fix and optional ones, count as risky; without a fix run there is
  // no "fix" member.
  EXPECT_EQ(document["riskyCount"].asInt(), 2);
  EXPECT_FALSE(document.isMember("fix"));
}

// Below 1024 the size is whole bytes; from there it is one decimal in KB, or MB from 1024 KB on
// (1536 gives 1.5 KB). Every "[.]…[/.]" span is dropped, while an unclosed "[.]" stays as written.
TEST(CliTextTest, SizesAndMarkupReadPlainly) {
  const struct {
    std::uint64_t bytes;
    const wchar_t* text;
  } sizes[] = {{0, L"0 B"}, {1023, L"1023 B"}, {1024, L"1.0 KB"}, {1536, L"1.5 KB"}, {5u * 1024 * 1024, L"5.0 MB"}};
  for (const auto& c : sizes) EXPECT_EQ(FormatBytes(c.bytes), c.text);
  const struct {
    const wchar_t* markup;
    const wchar_t* plain;
  } texts[] = {
      {L"[.]color=rgb(51,51,51)[/.]存在[.]color=rgb(255,102,51)[/.] 3 [.]color=rgb(51,51,51)[/.]条", L"存在 3 条"},
      {L"无需清理", L"无需清理"},
      {L"[.]unclosed", L"[.]unclosed"},
  };
  for (const auto& c : texts) EXPECT_EQ(WithoutMarkup(c.markup), c.plain);
}

}  // namespace
}  // namespace velamen
