/*
 * Checks AntiTrackConfig against the fixture's scratch registry. The tests cover how the per-user
 * cloud flag and the machine state value are read, and how SetState merges a browser mask with the
 * stored state and the Firefox gate. They also cover how trusted sites are stored as value names
 * and listed back. Each case writes raw values through the fixture helpers, then reads back
 * through the config and, where it matters, the raw registry.
 */
#include "antitrack/AntiTrackConfig.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "antitrack/TrustedSiteNames.h"
#include "common/RegKey.h"
#include "suite/wardproxy/AntiTrackKeys.h"
#include "tests/antitrack/AntiTrackFixture.h"

namespace velamen::test {
namespace {

using Sites = std::vector<std::string>;

class AntiTrackConfigTest : public AntiTrackTest {
 protected:
  // Lists the raw value names under the trusted-sites key, or nothing when the key cannot be
  // opened, so tests can count what was written.
  std::vector<std::wstring> SiteValueNames() const {
    RegKey key;
    if (key.Open(HKEY_CURRENT_USER, kTrustedSitesKey, KEY_READ) != ERROR_SUCCESS) return {};
    return key.ValueNames();
  }
};

TEST_F(AntiTrackConfigTest, WithoutAnyKeyTheCloudAllowsAllAndNothingIsOn) {
  EXPECT_TRUE(config_.IsCloudEnabled(kAllBrowsers));
  EXPECT_TRUE(config_.IsCloudEnabled(kCorvalis));
  EXPECT_FALSE(config_.IsProtectionOn());
  EXPECT_TRUE(config_.GetTrustedSites().empty());
}

TEST_F(AntiTrackConfigTest, CloudFlagOfAnotherTypeReadsAsAllBrowsers) {
  // A DWORD value of 9 counts as allowing every browser, while the same 9 as a QWORD is a mask: it
  // holds no Opera bit but shares one with Firefox.
  SetDword(HKEY_CURRENT_USER, kAntiTrackKey, kCloudFlagValue, 9);
  EXPECT_TRUE(config_.IsCloudEnabled(kOpera));
  SetQword(HKEY_CURRENT_USER, kAntiTrackKey, kCloudFlagValue, 9);
  EXPECT_FALSE(config_.IsCloudEnabled(kOpera));
  EXPECT_TRUE(config_.IsCloudEnabled(kOpera | kFirefox));
  // The high half counts as well.
  SetQword(HKEY_CURRENT_USER, kAntiTrackKey, kCloudFlagValue, 1ULL << 40);
  EXPECT_TRUE(config_.IsCloudEnabled(1ULL << 40));
  EXPECT_FALSE(config_.IsCloudEnabled(kAllBrowsers));
}

TEST_F(AntiTrackConfigTest, ProtectionNeedsWindows6TheCloudAndALowStateBit) {
  struct Case {
    DWORD osMajor;
    std::optional<ULONGLONG> cloud;
    ULONGLONG state;
    bool on;
  } cases[] = {
      {10, std::nullopt, 1, true}, {6, 2, 0x80, true},  {5, std::nullopt, 1, false},
      {10, 0, 1, false},           {10, std::nullopt, 0x100, false},
  };
  for (const Case& c : cases) {
    SetQword(HKEY_LOCAL_MACHINE, kAntiTrackKey, kStateValue, c.state);
    RegKey cloud;
    ASSERT_EQ(ERROR_SUCCESS, cloud.Create(HKEY_CURRENT_USER, kAntiTrackKey, KEY_ALL_ACCESS));
    if (c.cloud) {
      ASSERT_EQ(ERROR_SUCCESS, cloud.WriteQword(kCloudFlagValue, *c.cloud));
    } else {
      cloud.DeleteValue(kCloudFlagValue);
    }
    EXPECT_EQ(c.on, AntiTrackConfig(c.osMajor).IsProtectionOn()) << c.osMajor << " state " << c.state;
  }
}

TEST_F(AntiTrackConfigTest, SetStateKeepsFirefoxOffWhileTheGateIsClosed) {
  struct Case {
    BrowserBit mask;
    bool enable;
    std::optional<ULONGLONG> old;  // nothing: no key at all
    ULONGLONG gate;
    ULONGLONG stored;
  } cases[] = {
      {kAllBrowsers, true, std::nullopt, 0, 0xF7},
      {kAllBrowsers, true, 0, 1, 0xFF},
      {kAllBrowsers, false, 0x1FF, 1, 0},
      {kFirefox, true, 5, 0, 5},
      {kFirefox, true, 5, 1, 13},
      {kFirefox, false, 13, 0, 5},
      {kOpera, false, 0x10000000F, 1, 0x10000000D},
      {kEdge, true, std::nullopt, 0, 16},
  };
  // While the gate is closed, enabling all stores 0xF7 rather than 0xFF and enabling Firefox
  // leaves 5 unchanged; with the gate open, Firefox adds 8, giving 13. Disabling all clears even
  // 0x1FF to 0, while high bits such as 0x100000000 survive turning Opera off.
  for (const Case& c : cases) {
    (void)RegKey::DeleteTree(HKEY_LOCAL_MACHINE, kAntiTrackKey, 0);
    if (c.old) SetQword(HKEY_LOCAL_MACHINE, kAntiTrackKey, kStateValue, *c.old);
    if (c.gate != 0) SetQword(HKEY_LOCAL_MACHINE, kAntiTrackKey, kFirefoxGateValue, c.gate);
    EXPECT_TRUE(config_.SetState(c.mask, c.enable));
    EXPECT_EQ(c.stored, ReadQword(HKEY_LOCAL_MACHINE, kAntiTrackKey, kStateValue)) << "mask " << c.mask;
    EXPECT_EQ(c.stored, config_.GetState());
  }
}

TEST_F(AntiTrackConfigTest, TrustedSitesAreListedSortedOnceAndCaseSensitive) {
  // Duplicates and the empty name are dropped, and the list is sorted by character code, so A.com
  // precedes a.com.
  config_.AddTrustedSites({"b.com", "a.com", "A.com", "b.com", ""});
  EXPECT_EQ((Sites{"A.com", "a.com", "b.com"}), config_.GetTrustedSites());
  EXPECT_EQ(3u, SiteValueNames().size());
  config_.RemoveTrustedSites({"a.com", "never-added.com", ""});
  EXPECT_EQ((Sites{"A.com", "b.com"}), config_.GetTrustedSites());
  // Sites are stored as names with empty text, as the browser protection
  // reads them.
  EXPECT_EQ(L"", ReadString(HKEY_CURRENT_USER, kTrustedSitesKey, TrustedSiteValueName("b.com")));
}

TEST_F(AntiTrackConfigTest, NamesThatAreNotBase64AreSkippedAndKept) {
  // A value name that does not decode is left out of the listing but stays in the registry after
  // other sites are added.
  SetString(HKEY_CURRENT_USER, kTrustedSitesKey, L"!!!", L"");
  config_.AddTrustedSites({"a.com"});
  EXPECT_EQ((Sites{"a.com"}), config_.GetTrustedSites());
  EXPECT_EQ(L"", ReadString(HKEY_CURRENT_USER, kTrustedSitesKey, L"!!!"));
}

// A long site's name (Base64 with line breaks, 260 characters or more) must
// not end the listing: every site after it stays listed.
TEST_F(AntiTrackConfigTest, LongSiteNamesDoNotHideLaterSites) {
  const std::string longSite = std::string(300, '0') + ".example";
  // "a..." and "b..." encode to names beginning with "Y", after the long
  // name's "MDAw" however the registry orders its values.
  config_.AddTrustedSites({longSite, "a.example", "b.example"});
  const std::wstring longName = TrustedSiteValueName(longSite);
  ASSERT_GE(longName.size(), 400u);
  ASSERT_NE(std::wstring::npos, longName.find(L"\r\n"));
  const std::vector<std::wstring> names = SiteValueNames();
  ASSERT_EQ(3u, names.size());
  ASSERT_EQ(longName, names.front()) << "the long name must be enumerated first to show the fault";
  EXPECT_EQ((Sites{longSite, "a.example", "b.example"}), config_.GetTrustedSites());
  config_.RemoveTrustedSites({longSite});
  EXPECT_EQ((Sites{"a.example", "b.example"}), config_.GetTrustedSites());
}

}  // namespace
}  // namespace velamen::test
