/*
 * Tests how AntiTrackManger finds each browser and how CollectBrowserStates reports it. The
 * AntiTrackTest fixture supplies a scratch folder and registry, and each test writes into them the
 * entries an installer would leave. It then builds a manager from config_ and ScratchDeps and
 * checks the BrowserInfo or BrowserStateMap that comes back. The sources covered are App Paths
 * under both roots and the 32-bit view, Uninstall install locations, a per-browser version value,
 * the Program Files fallback and the package repository used for the store edition of kEdge.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "antitrack/AntiTrackManger.h"
#include "common/RegKey.h"
#include "suite/wardproxy/AntiTrackKeys.h"
#include "tests/antitrack/AntiTrackFixture.h"

namespace velamen::test {
namespace {

// Each key ends in a backslash, so an executable or subkey name can be appended to it directly.
const wchar_t kAppPaths[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
const wchar_t kAppPaths32[] = L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
const wchar_t kUninstall[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

class BrowserDiscoveryTest : public AntiTrackTest {
 protected:
  // An installed browser: its program file below the scratch folder,
  // registered under App Paths of `root`\`appPaths` as installers write it.
  std::wstring Install(HKEY root, const wchar_t* appPaths, const std::wstring& executable,
                       const std::wstring& relativeFolder, bool quoted = false) {
    // The program file must exist, because an entry whose files are gone is not reported as found
    // (see AnAppPathsEntryWhoseFilesAreGoneIsNotFound).
    const std::wstring path = MakeFile(relativeFolder + L"\\" + executable);
    const std::wstring folder = folder_.Child(relativeFolder);
    const std::wstring quote = quoted ? L"\"" : L"";
    // With quoted set, Path becomes "\"<folder>\";", and discovery must still read back the bare
    // folder; without it Path is just <folder>.
    SetString(root, appPaths + executable, L"Path", quote + folder + quote + (quoted ? L";" : L""));
    // The unnamed default value holds the program path, quoted the same way as Path.
    SetString(root, appPaths + executable, L"", quote + path + quote);
    return path;
  }

  // A fresh manager on every call, so each query sees the registry and files exactly as they stand
  // at that moment.
  BrowserInfo Query(BrowserBit bit, std::wstring suite = {}) {
    AntiTrackManger manager(config_, ScratchDeps(std::move(suite)));
    BrowserInfo info;
    manager.QueryBrowser(bit, &info);
    return info;
  }
};

TEST_F(BrowserDiscoveryTest, QuotedAppPathsWithASemicolonAreAccepted) {
  const std::wstring chrome = Install(HKEY_CURRENT_USER, kAppPaths, L"chrome.exe", L"Chrome", true);
  const BrowserInfo info = Query(kChrome);
  EXPECT_TRUE(info.found);
  EXPECT_EQ(chrome, info.executablePath);
  EXPECT_EQ(folder_.Child(L"Chrome"), info.folder);
  EXPECT_EQ(kExtensionUnknown, info.status) << "no extension installed";
}

TEST_F(BrowserDiscoveryTest, EachAppPathsRootIsSearched) {
  struct Case {
    HKEY root;
    const wchar_t* appPaths;
  } cases[] = {{HKEY_CURRENT_USER, kAppPaths}, {HKEY_LOCAL_MACHINE, kAppPaths}, {HKEY_LOCAL_MACHINE, kAppPaths32}};
  for (const Case& c : cases) {
    const std::wstring chrome = Install(c.root, c.appPaths, L"chrome.exe", L"Chrome");
    // The entry is deleted after each case, so the next root is the only source left; after the
    // loop no root lists the program.
    EXPECT_EQ(chrome, Query(kChrome).executablePath) << c.appPaths;
    (void)RegKey::DeleteTree(c.root, std::wstring(c.appPaths) + L"chrome.exe", 0);
  }
  EXPECT_FALSE(Query(kChrome).found);
}

TEST_F(BrowserDiscoveryTest, AnAppPathsEntryWhoseFilesAreGoneIsNotFound) {
  Install(HKEY_CURRENT_USER, kAppPaths, L"opera.exe", L"Opera");
  // The registry entry stays while the program's folder is removed.
  std::filesystem::remove_all(folder_.path() / L"Opera");
  const BrowserInfo info = Query(kOpera);
  EXPECT_FALSE(info.found);
  // A stale entry fills no fields; both paths are left empty.
  EXPECT_TRUE(info.executablePath.empty());
  EXPECT_TRUE(info.folder.empty());
}

TEST_F(BrowserDiscoveryTest, YandexIsSupportedFromVersion38) {
  struct Case {
    const wchar_t* version;
    HKEY root;
    bool found;
  } cases[] = {{L"37.0.2062", HKEY_CURRENT_USER, false},
               {L"38.0", HKEY_CURRENT_USER, true},
               {L"38.0", HKEY_LOCAL_MACHINE, true},
               {nullptr, nullptr, false}};
  // The App Paths entry stays under HKLM in every case, so only the version value decides whether
  // the browser is found.
  Install(HKEY_LOCAL_MACHINE, kAppPaths, L"browser.exe", L"Yandex");
  for (const Case& c : cases) {
    (void)RegKey::DeleteTree(HKEY_CURRENT_USER, L"SOFTWARE\\Yandex", 0);
    (void)RegKey::DeleteTree(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Yandex", 0);
    // Both roots' vendor keys are cleared first, so only this case's value is visible; the last
    // case writes no value at all.
    if (c.version) SetString(c.root, L"SOFTWARE\\Yandex\\YandexBrowser", L"pv", c.version);
    const BrowserInfo info = Query(kYandex);
    EXPECT_EQ(c.found, info.found) << (c.version ? c.version : L"none");
    // When not found, executablePath is empty as well.
    EXPECT_EQ(c.found, !info.executablePath.empty());
  }
}

TEST_F(BrowserDiscoveryTest, TheMakersBrowsersAreFoundThroughUninstall) {
  const std::wstring corvalis = MakeFile(L"Corvalis\\corvalis.exe");
  // kCorvalis is registered only by an install location under HKLM, and kBrisvane only by one
  // under HKCU; neither has an App Paths entry.
  SetString(HKEY_LOCAL_MACHINE, std::wstring(kUninstall) + L"Corvalis", L"InstallLocation", folder_.Child(L"Corvalis"));
  const std::wstring brisvane = MakeFile(L"Brisvane\\brisvane.exe");
  SetString(HKEY_CURRENT_USER, std::wstring(kUninstall) + L"brisvane6", L"InstallLocation", folder_.Child(L"Brisvane"));
  for (const auto& [bit, path] : {std::pair{kCorvalis, corvalis}, std::pair{kBrisvane, brisvane}}) {
    const BrowserInfo info = Query(bit);
    EXPECT_TRUE(info.found);
    EXPECT_EQ(path, info.executablePath);
    // Both report ready even though no extension files exist for them.
    EXPECT_EQ(kExtensionReady, info.status) << "needs no extension";
  }
}

TEST_F(BrowserDiscoveryTest, InternetExplorerFallsBackToProgramFiles) {
  // Before the copy there is no registry entry and no file, so the browser is not found.
  EXPECT_FALSE(Query(kInternetExplorer).found);
  CopyHelper(L"ExplorerEight.exe", L"ProgramFiles\\Internet Explorer\\iexplore.exe");
  const BrowserInfo info = Query(kInternetExplorer);
  EXPECT_TRUE(info.found);
  // The fallback is <ProgramFiles>\Internet Explorer\iexplore.exe with no registry entry involved,
  // and its folder becomes info.folder.
  EXPECT_EQ(ProgramFiles() + L"\\Internet Explorer\\iexplore.exe", info.executablePath);
  EXPECT_EQ(ProgramFiles() + L"\\Internet Explorer", info.folder);
}

TEST_F(BrowserDiscoveryTest, TheStoreEditionOfEdgeNeedsNoExtension) {
  Install(HKEY_LOCAL_MACHINE, kAppPaths, L"msedge.exe", L"Edge");
  const std::wstring repository =
      L"Software\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\CurrentVersion\\AppModel\\Repository\\";
  const std::wstring family = repository + L"Families\\Microsoft.MicrosoftEdge_8wekyb3d8bbwe\\";
  // The family lists two packages. Only _2 has Flags 1 and a PackageRootFolder, and its folder is
  // the one expected below.
  SetDword(HKEY_CURRENT_USER, family + L"Microsoft.MicrosoftEdge_1_neutral", L"Flags", 0);
  SetDword(HKEY_CURRENT_USER, family + L"Microsoft.MicrosoftEdge_2_neutral", L"Flags", 1);
  SetString(HKEY_CURRENT_USER, repository + L"Packages\\Microsoft.MicrosoftEdge_2_neutral", L"PackageRootFolder",
            folder_.Child(L"EdgeStore"));
  const std::wstring storeEdge = MakeFile(L"EdgeStore\\MicrosoftEdge.exe");

  AntiTrackMangerDeps old = ScratchDeps();
  // With osMajorVersion 6 the store package is not used; the App Paths program is returned with
  // status unknown.
  old.osMajorVersion = 6;
  AntiTrackManger beforeTen(config_, old);
  BrowserInfo info;
  beforeTen.QueryBrowser(kEdge, &info);
  EXPECT_EQ(folder_.Child(L"Edge\\msedge.exe"), info.executablePath);
  EXPECT_EQ(kExtensionUnknown, info.status);

  AntiTrackManger manager(config_, ScratchDeps());
  // Reset so that no field from the older-system query carries over into the checks.
  info = {};
  manager.QueryBrowser(kEdge, &info);
  EXPECT_EQ(storeEdge, info.executablePath);
  EXPECT_EQ(folder_.Child(L"EdgeStore"), info.folder);
  EXPECT_EQ(kExtensionReady, info.status);
}

TEST_F(BrowserDiscoveryTest, TheCloudFlagSelectsTheBrowsersCollected) {
  // The cloud flag is a mask of BrowserBit values; here it selects two browsers.
  SetQword(HKEY_CURRENT_USER, kAntiTrackKey, kCloudFlagValue, kChrome | kFirefox);
  AntiTrackManger manager(config_, ScratchDeps());
  BrowserStateMap states;
  manager.CollectBrowserStates(&states);
  // Only the selected bits appear in the map, even though neither browser is installed.
  ASSERT_EQ(2u, states.size());
  EXPECT_TRUE(states.contains(kChrome));
  EXPECT_TRUE(states.contains(kFirefox));
}

TEST_F(BrowserDiscoveryTest, ReadyBrowsersReportWhetherTheyAreSwitchedOn) {
  const std::wstring root = L"Corvalis";
  MakeFile(L"Corvalis\\corvalis.exe");
  SetString(HKEY_LOCAL_MACHINE, std::wstring(kUninstall) + L"Corvalis", L"InstallLocation", folder_.Child(root));
  MakeFile(L"Brisvane\\brisvane.exe");
  SetString(HKEY_LOCAL_MACHINE, std::wstring(kUninstall) + L"brisvane6", L"InstallLocation", folder_.Child(L"Brisvane"));
  // kStateValue holds the mask of browsers that are switched on; only kCorvalis's bit is set.
  SetQword(HKEY_LOCAL_MACHINE, kAntiTrackKey, kStateValue, kCorvalis);
  AntiTrackManger manager(config_, ScratchDeps());
  BrowserStateMap states;
  manager.CollectBrowserStates(&states);
  // With no cloud flag the map holds eight entries, found or not.
  EXPECT_EQ(8u, states.size());
  EXPECT_TRUE(states[kCorvalis].enabled);
  EXPECT_FALSE(states[kBrisvane].enabled);
  EXPECT_FALSE(states[kChrome].found);

  // A map used again tells what is true now, not what was true before.
  (void)RegKey::DeleteTree(HKEY_LOCAL_MACHINE, std::wstring(kUninstall) + L"Corvalis", 0);
  // The same map is filled again after the kCorvalis Uninstall key is deleted.
  manager.CollectBrowserStates(&states);
  EXPECT_FALSE(states[kCorvalis].found);
  EXPECT_FALSE(states[kCorvalis].enabled);
  // The entry is reset to not found, off and unknown status, rather than keeping its earlier
  // values.
  EXPECT_EQ(kExtensionUnknown, states[kCorvalis].status);
}

// Firefox is never ready while the gate is closed, and a Firefox that is not
// ready closes the gate.
TEST_F(BrowserDiscoveryTest, FirefoxFollowsTheGate) {
  // The gate is opened while no kFirefox program is installed.
  SetQword(HKEY_LOCAL_MACHINE, kAntiTrackKey, kFirefoxGateValue, 1);
  AntiTrackManger manager(config_, ScratchDeps());
  BrowserStateMap states;
  manager.CollectBrowserStates(&states);
  EXPECT_EQ(kExtensionUnknown, states[kFirefox].status);
  // Collecting states writes the gate value back as 0.
  EXPECT_EQ(std::optional<ULONGLONG>(0), ReadQword(HKEY_LOCAL_MACHINE, kAntiTrackKey, kFirefoxGateValue));
}

}  // namespace
}  // namespace velamen::test
