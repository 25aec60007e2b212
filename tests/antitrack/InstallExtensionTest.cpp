/*
 * Tests InstallExtension browser by browser: which browsers act, what they launch, which native
 * messaging hosts they register and what they write to the registry (PopupTime and state bits).
 * The fixture records launches in launched_ instead of starting programs, and launchResult_ sets
 * what a launch reports. The last tests call the suite image's library directly, through its
 * repair export and through LaunchAsUser via the utility library.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "antitrack/AntiTrackManger.h"
#include "antitrack/NativeMessagingHost.h"
#include "antitrack/SuiteEntries.h"
#include "common/RegKey.h"
#include "suite/wardproxy/AntiTrackKeys.h"
#include "suite/wardproxy/WardProxyContract.h"
#include "tests/antitrack/AntiTrackFixture.h"
#include "tests/support/SuiteImage.h"

namespace velamen::test {
namespace {

const wchar_t kAppPaths[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
const wchar_t kOperaKey[] = L"SOFTWARE\\QorTotalSecurity\\Opera";
// Full host keys: each family's hosts key with the host name appended. The unnamed value holds the
// manifest path.
const std::wstring kChromiumHostKey = std::wstring(wardproxy::kChromiumHostsKey) + L"\\" + wardproxy::kNativeHostName;
const std::wstring kFirefoxHostKey = std::wstring(wardproxy::kFirefoxHostsKey) + L"\\" + wardproxy::kNativeHostName;

class InstallExtensionTest : public AntiTrackTest {
 protected:
  void RegisterAppPath(const std::wstring& executable, const std::wstring& path) {
    // Writes the App Paths default value with the program path in quotes.
    SetString(HKEY_LOCAL_MACHINE, kAppPaths + executable, L"", L"\"" + path + L"\"");
  }
};

TEST_F(InstallExtensionTest, PopupTimeIsMarkedUnlessSomeoneElseOwnsIt) {
  struct Case {
    const char* before;
    void (*set)();
    std::optional<ULONGLONG> after;
  } cases[] = {
      {"missing", [] {}, kTestNow},
      {"a time", [] { SetQword(HKEY_LOCAL_MACHINE, kOperaKey, L"PopupTime", 5); }, kTestNow},
      {"all ones", [] { SetQword(HKEY_LOCAL_MACHINE, kOperaKey, L"PopupTime", ~0ULL); }, ~0ULL},
      {"a DWORD", [] { SetDword(HKEY_LOCAL_MACHINE, kOperaKey, L"PopupTime", 5); }, std::nullopt},
  };
  // One manager serves every case; the key is deleted each time, so only the case's own value is
  // present.
  AntiTrackManger manager(config_, ScratchDeps());
  for (const Case& c : cases) {
    (void)RegKey::DeleteTree(HKEY_LOCAL_MACHINE, kOperaKey, 0);
    c.set();
    EXPECT_FALSE(manager.InstallExtension(kOpera)) << "Opera is not installed";
    // InstallExtension fails because kOpera is not installed, yet PopupTime is still handled. A
    // missing value or a QWORD time becomes kTestNow, all ones is kept, and a DWORD is not
    // replaced by a QWORD, so ReadQword gives nullopt.
    EXPECT_EQ(c.after, ReadQword(HKEY_LOCAL_MACHINE, kOperaKey, L"PopupTime")) << c.before;
  }
}

TEST_F(InstallExtensionTest, OtherBrowsersInstallNothing) {
  AntiTrackManger manager(config_, ScratchDeps());
  // BrowserBit{256} and BrowserBit{0} lie outside the named bits; every value here returns false.
  for (const BrowserBit bit : {kInternetExplorer, kBrisvane, kCorvalis, BrowserBit{256}, BrowserBit{0}}) {
    EXPECT_FALSE(manager.InstallExtension(bit)) << bit;
  }
  // Nothing at all is written under HKLM\SOFTWARE, and no program is launched.
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, L"SOFTWARE"));
  EXPECT_TRUE(launched_.empty());
}

TEST_F(InstallExtensionTest, StorePagesOpenInTheirBrowser) {
  const std::wstring opera = MakeFile(L"Opera\\launcher.exe");
  // Each browser is found through a different source: a quoted install path here, then a launch
  // command line, an Uninstall install location and an App Paths entry.
  SetString(HKEY_CURRENT_USER, L"SOFTWARE\\Opera Software", L"Last Stable Install Path",
            L"\"" + folder_.Child(L"Opera") + L"\"");
  const std::wstring yandex = MakeFile(L"Yandex\\browser.exe");
  SetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Yandex\\YandexBrowser", L"InstallerSuccessLaunchCmdLine", yandex);
  const std::wstring firefox = MakeFile(L"Firefox\\firefox.exe");
  SetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Firefox",
            L"InstallLocation", folder_.Child(L"Firefox"));
  const std::wstring edge = MakeFile(L"Edge\\msedge.exe");
  RegisterAppPath(L"msedge.exe", edge);
  // Opening the gate lets kFirefox succeed.
  SetQword(HKEY_LOCAL_MACHINE, kAntiTrackKey, kFirefoxGateValue, 1);

  AntiTrackMangerDeps deps = ScratchDeps();
  // A mixed-case language code is lowered in the two store URLs for kOpera and kYandex and passed
  // as given in the kFirefox URL.
  deps.languageCode = L"ZH-cn";
  AntiTrackManger manager(config_, deps);
  for (const BrowserBit bit : {kOpera, kYandex, kFirefox, kEdge}) EXPECT_TRUE(manager.InstallExtension(bit)) << bit;

  std::wstring lowerFirefox = firefox;
  // The kFirefox program path is recorded lower-cased, so the expected path is lowered too.
  for (wchar_t& c : lowerFirefox) c = static_cast<wchar_t>(std::towlower(c));
  const std::vector<std::pair<std::wstring, std::wstring>> expected = {
      {opera, L"https://addons.opera.com/zh-cn/extensions/details/Qor-internet-protection/?display=zh-cn"},
      {yandex, L"https://addons.opera.com/zh-cn/extensions/details/Qor-internet-protection/?display=zh-cn"},
      {lowerFirefox, L"https://addons.mozilla.org/ZH-cn/firefox/addon/Qor-internet-protection/"},
      {edge, L"https://microsoftedge.microsoft.com/addons/detail/eemdpbofkebfebmefgiklailnemobbkf"},
  };
  // Launches are recorded in the order InstallExtension was called.
  EXPECT_EQ(expected, launched_);
  // Chromium-style browsers other than Edge talk to the host; so does Firefox.
  EXPECT_EQ(folder_.Child(L"Suite\\sentinel\\chrome\\manifest.json"),
            ReadString(HKEY_LOCAL_MACHINE, kChromiumHostKey, L""));
  EXPECT_EQ(folder_.Child(L"Suite\\sentinel\\chrome\\manifest_firefox.json"),
            ReadString(HKEY_LOCAL_MACHINE, kFirefoxHostKey, L""));
}

TEST_F(InstallExtensionTest, FirefoxStaysOffUnlessLaunchedWithTheGateOpen) {
  const std::wstring firefox = MakeFile(L"Firefox\\firefox.exe");
  RegisterAppPath(L"firefox.exe", firefox);
  struct Case {
    bool launches;
    ULONGLONG gate;
    bool result;
  } cases[] = {{true, 1, true}, {true, 0, false}, {false, 1, false}};
  AntiTrackManger manager(config_, ScratchDeps());
  for (const Case& c : cases) {
    SetQword(HKEY_LOCAL_MACHINE, kAntiTrackKey, kFirefoxGateValue, c.gate);
    SetQword(HKEY_LOCAL_MACHINE, kAntiTrackKey, kStateValue, kFirefox | kChrome);
    launchResult_ = c.launches;
    // Success needs both a launch that succeeds and an open gate. On failure the kFirefox bit is
    // cleared from the state and kChrome's bit is kept.
    EXPECT_EQ(c.result, manager.InstallExtension(kFirefox)) << c.launches << c.gate;
    EXPECT_EQ(c.result ? kFirefox | kChrome : kChrome, config_.GetState()) << c.launches << c.gate;
  }
}

TEST_F(InstallExtensionTest, ChromeIsRepairedByTheSuitesExtensionLibrary) {
  const std::wstring image = SuiteImageFolder();
  ASSERT_FALSE(image.empty());
  AntiTrackManger withoutSuite(config_, ScratchDeps());
  // Without a suite image folder in deps, kChrome cannot be repaired and the call returns false.
  EXPECT_FALSE(withoutSuite.InstallExtension(kChrome));

  AntiTrackManger manager(config_, ScratchDeps(image));
  EXPECT_TRUE(manager.InstallExtension(kChrome));
  const std::optional<std::wstring> manifest = ReadString(HKEY_LOCAL_MACHINE, kChromiumHostKey, L"");
  ASSERT_TRUE(manifest);
  EXPECT_EQ(image + L"\\sentinel\\chrome\\manifest.json", *manifest);
  // The registered host manifest path points into the image, and the file exists there.
  EXPECT_TRUE(std::filesystem::exists(*manifest));
  // The repair also marks PopupTime with the fixed clock's kTestNow.
  EXPECT_EQ(std::optional<ULONGLONG>(kTestNow),
            ReadQword(HKEY_LOCAL_MACHINE, L"SOFTWARE\\QorTotalSecurity\\Chrome", L"PopupTime"));
}

// The repair puts back what a clean-up removed, for both families.
TEST_F(InstallExtensionTest, TheRepairEntryRegistersBothHosts) {
  const std::wstring image = SuiteImageFolder();
  // Loads the library at its contract path within the image and resolves the repair export by
  // name.
  const ScopedModule library = LoadPlainLibrary(image + L"\\" + wardproxy::kLibraryPath);
  ASSERT_TRUE(library);
  const auto repair = reinterpret_cast<wardproxy::RepairChromePluginFn>(
      reinterpret_cast<void*>(::GetProcAddress(library.get(), wardproxy::kRepairChromePluginExport)));
  ASSERT_NE(nullptr, repair);
  // The two repair bits are OR'd so that both hosts are registered in one call.
  EXPECT_EQ(S_OK, repair(wardproxy::kRepairChromiumHost | wardproxy::kRepairFirefoxHost));
  EXPECT_EQ(image + L"\\" + wardproxy::kChromiumManifestPath, ReadString(HKEY_LOCAL_MACHINE, kChromiumHostKey, L""));
  EXPECT_EQ(image + L"\\" + wardproxy::kFirefoxManifestPath, ReadString(HKEY_LOCAL_MACHINE, kFirefoxHostKey, L""));
}

TEST_F(InstallExtensionTest, LaunchAsUserGoesThroughTheSuitesUtilityLibrary) {
  const std::wstring program = TestProgramFolder() + L"\\ExplorerEight.exe";
  EXPECT_TRUE(LaunchAsUser(&LoadPlainLibrary, SuiteImageFolder(), program, L"https://example.invalid/"));
  // A folder with no suite library gives false.
  EXPECT_FALSE(LaunchAsUser(&LoadPlainLibrary, folder_.Child(L"NoSuite"), program, L""));
  EXPECT_FALSE(LaunchAsUser(&LoadPlainLibrary, SuiteImageFolder(), program, std::wstring(1100, L'a')))
      << "a command line the library would cut is refused";
}

}  // namespace
}  // namespace velamen::test
