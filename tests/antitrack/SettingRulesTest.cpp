// What the anti-tracking window decides without a window: the trusted-site
// normalisation, the log page's lines and total, and the browser rows with
// their switch rules.
#include <gtest/gtest.h>

#include <limits>
#include <tuple>
#include <vector>

#include "antitrack/AntiTrackLogView.h"
#include "antitrack/BrowserRows.h"
#include "antitrack/TrustUrl.h"

namespace velamen {
namespace {

// The cases pin the rule: with a "://" past the first character, cut at the first "/" after it;
// without one, cut at the first "/" unless it is the first character; case and spaces are kept.
TEST(TrustUrlTest, CutsThePathAndNothingElse) {
  const struct {
    const wchar_t* typed;
    const wchar_t* kept;
  } cases[] = {
      {L"https://example.com/", L"https://example.com"},
      {L"http://Example.COM/a/b?c", L"http://Example.COM"},
      {L"example.com/path/more", L"example.com"},
      {L"example.com", L"example.com"},
      {L" spaced.example /x", L" spaced.example "},  // no trimming
      {L"/a/b", L"/a/b"},                              // the first "/" is at the start
      {L"//a/b", L"//a/b"},
      {L"http://", L"http://"},                        // ends right after "://"
      {L"ftp://h", L"ftp://h"},
      {L"a://b/c", L"a://b"},
      {L"a:///c", L"a:///c"},  // the search starts one past the "://"
      {L"://host/path", L":"},  // "://" at the start counts as none
      {L"", L""},
  };
  // Empty input stays empty.
  for (const auto& c : cases) EXPECT_EQ(NormalizeTrustUrl(c.typed), c.kept) << c.typed;
}

TEST(AntiTrackLogViewTest, TodayAndEarlierDaysEachGetAHeaderAndTheTotalSumsEveryRow) {
  const AntiTrackLogRead::DayTable days = {
      {L"20231113", {{L"ads.example", 3}, {L"pixel.example", 4}}},
      {L"20231114", {{L"ads.example", 10}}},
      {L"20231115", {{L"track.example", 100}, {L"zz.example", 1}}},
  };
  // Day names are in order and only the one equal to the given today gets the today header; every
  // other day gets its own earlier header.
  const AntiTrackLogView view = BuildAntiTrackLogView(&days, L"20231115");
  std::vector<std::pair<std::wstring, std::wstring>> lines;
  for (const AntiTrackLogLine& line : view.lines) lines.emplace_back(line.text, line.header ? L"header" : line.count);
  EXPECT_EQ(lines, (std::vector<std::pair<std::wstring, std::wstring>>{
                       {L"以往", L"header"},
                       {L"ads.example", L"3"},
                       {L"pixel.example", L"4"},
                       {L"以往", L"header"},
                       {L"ads.example", L"10"},
                       {L"今天", L"header"},
                       {L"track.example", L"100"},
                       {L"zz.example", L"1"},
                   }));
  // 3 + 4 + 10 + 100 + 1 = 118.
  EXPECT_EQ(view.total, 118u);
}

TEST(AntiTrackLogViewTest, OnlyAFullDayNameEqualToTodayIsToday) {
  // Day names of seven and nine characters sit either side of the one real day name.
  const AntiTrackLogRead::DayTable days = {{L"2023111", {}}, {L"20231115", {}}, {L"202311150", {}}};
  const struct {
    const wchar_t* today;
    std::vector<std::wstring> headers;
  } cases[] = {
      {L"20231115", {L"以往", L"今天", L"以往"}},
      {L"2023111", {L"以往", L"以往", L"以往"}},  // too short to be a day
      {L"", {L"以往", L"以往", L"以往"}},
  };
  for (const auto& c : cases) {
    std::vector<std::wstring> headers;
    // Empty days give their header and no rows, so each line here is a header.
    for (const AntiTrackLogLine& line : BuildAntiTrackLogView(&days, c.today).lines) headers.push_back(line.text);
    EXPECT_EQ(headers, c.headers) << c.today;
  }
}

TEST(AntiTrackLogViewTest, NoLogShowsNothingAndHugeCountsSaturate) {
  // A null table gives no lines and a zero total.
  const AntiTrackLogView none = BuildAntiTrackLogView(nullptr, L"20231115");
  EXPECT_TRUE(none.lines.empty());
  EXPECT_EQ(none.total, 0u);

  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  const AntiTrackLogRead::DayTable days = {{L"20231114", {{L"a", kMax - 1}}}, {L"20231115", {{L"b", 5}}}};
  // (kMax - 1) + 5 would wrap to 3 in 64 bits; the total stops at kMax instead.
  EXPECT_EQ(TotalBlockedTrackers(&days), kMax);
  // A row's count is its own number in decimal, untouched by the saturation; lines[1] is the first
  // row after the first header.
  EXPECT_EQ(BuildAntiTrackLogView(&days, L"20231115").lines[1].count, std::to_wstring(kMax - 1));
}

TEST(BrowserRowsTest, EveryBrowserButYandexGetsItsNameAndIconInBitOrder) {
  BrowserStateMap states;
  // The shift visits each power of two from 1 up to kCorvalis and marks every such browser found.
  for (BrowserBit bit = 1; bit <= kCorvalis; bit <<= 1) states[bit].found = true;
  std::vector<std::tuple<BrowserBit, std::wstring, std::wstring>> rows;
  for (const BrowserRow& row : BuildBrowserRows(states)) rows.emplace_back(row.bit, row.name, row.iconKey);
  // kYandex is among the bits set yet gets no row; the others come in bit order.
  EXPECT_EQ(rows, (std::vector<std::tuple<BrowserBit, std::wstring, std::wstring>>{
                      {kChrome, L"Chrome", L"IDR_ICON_BROWSR_CHROME"},
                      {kOpera, L"Opera", L"IDR_ICON_BROWSR_OPERA"},
                      {kFirefox, L"FireFox", L"IDR_ICON_BROWSR_FIREFOX"},
                      {kEdge, L"Edge", L"IDR_ICON_BROWSR_EDGE"},
                      {kInternetExplorer, L"IE", L"IDR_ICON_BROWSR_IE"},
                      {kBrisvane, L"Brisvane浏览器", L"IDR_ICON_BROWSR_BRISVANE"},
                      {kCorvalis, L"Corvalis浏览器", L"IDR_ICON_BROWSR_CORVALIS"},
                  }));
}

TEST(BrowserRowsTest, StatusTextAndSwitchImageFollowFoundAndEnabled) {
  const struct {
    bool found;
    bool enabled;
    const wchar_t* text;
    const wchar_t* image;
  } cases[] = {
      {false, false, L"该浏览器未安装", L"IDI_BTN_OFF"},
      {false, true, L"该浏览器未安装", L"IDI_BTN_OFF"},
      {true, true, L"该浏览器已启用防护", L"IDI_BTN_ON"},
      {true, false, L"该浏览器未启用防护", L"IDI_BTN_OFF"},
  };
  for (const auto& c : cases) {
    BrowserRow row;
    row.found = c.found;
    row.enabled = c.enabled;
    EXPECT_STREQ(BrowserStatusText(row), c.text) << c.found << c.enabled;
    EXPECT_STREQ(BrowserSwitchImage(row), c.image) << c.found << c.enabled;
  }
}

// What the switch rules asked of the world.
struct SwitchCalls {
  int warnings = 0;
  std::vector<std::pair<BrowserBit, bool>> states;
  std::vector<BrowserBit> installs;
};

TEST(BrowserRowsTest, TheSwitchFollowsTheExtensionStatus) {
  const struct {
    ExtensionStatus status;
    bool enabled;
    bool installs;  // what InstallExtension answers
    bool written;   // what SetState answers
    int warnings;
    std::vector<std::pair<BrowserBit, bool>> states;
    bool enabledAfter;
    ExtensionStatus statusAfter;
  } cases[] = {
      // Too old: a warning, nothing else.
      {kExtensionUnsupported, false, true, true, 1, {}, false, kExtensionUnsupported},
      // Ready: toggles, and only when the store took it.
      {kExtensionReady, false, true, true, 0, {{kEdge, true}}, true, kExtensionReady},
      {kExtensionReady, true, true, true, 0, {{kEdge, false}}, false, kExtensionReady},
      {kExtensionReady, false, true, false, 0, {{kEdge, true}}, false, kExtensionReady},
      // Missing or old: installed and switched on; the row's flag stays.
      {kExtensionUnknown, false, true, true, 0, {{kEdge, true}}, false, kExtensionReady},
      {kExtensionOutdated, false, true, true, 0, {{kEdge, true}}, false, kExtensionReady},
      {kExtensionOutdated, false, false, true, 0, {}, false, kExtensionOutdated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status << " enabled " << c.enabled << " installs "
                                    << c.installs << " written " << c.written);
    BrowserRow row;
    row.bit = kEdge;
    row.found = true;
    row.status = c.status;
    row.enabled = c.enabled;
    SwitchCalls calls;
    BrowserSwitchActions actions;
    actions.warnTooOld = [&] { ++calls.warnings; };
    actions.setState = [&](BrowserBit bit, bool on) {
      calls.states.emplace_back(bit, on);
      return c.written;
    };
    actions.installExtension = [&](BrowserBit bit) {
      calls.installs.push_back(bit);
      return c.installs;
    };
    // Changes the row in place; the checks below read its flag and status afterwards.
    SwitchBrowserRow(row, actions);
    EXPECT_EQ(calls.warnings, c.warnings);
    EXPECT_EQ(calls.states, c.states);
    // Unknown and outdated statuses both try an install, whether or not it succeeds.
    const bool installing = c.status == kExtensionUnknown || c.status == kExtensionOutdated;
    EXPECT_EQ(calls.installs, installing ? std::vector<BrowserBit>{kEdge} : std::vector<BrowserBit>{});
    EXPECT_EQ(row.enabled, c.enabledAfter);
    EXPECT_EQ(row.status, c.statusAfter);
  }
}

}  // namespace
}  // namespace velamen
