/*
 * Tests how extension status and version are decided from files on disk: manifest folders per
 * browser under the fixture's Local and Roaming folders, ZIP add-on packages, program version
 * information, and the kFirefox gate. Most tests call DecideExtensionStatus directly on the entry
 * BuildBrowserTable makes for a browser. Helpers write manifests, build uncompressed ZIP packages
 * with minizip and pad them to an exact size. The last test goes through AntiTrackManger to show
 * how the gate combines with a ready package.
 */
#include <gtest/gtest.h>

#include <minizip/zip.h>

#include <filesystem>
#include <map>

#include "antitrack/AnsiText.h"
#include "antitrack/DeploymentSettings.h"
#include "antitrack/ExtensionStatusRule.h"
#include "antitrack/ExtensionVersion.h"
#include "suite/wardproxy/AntiTrackKeys.h"
#include "tests/antitrack/AntiTrackFixture.h"

namespace velamen::test {
namespace {

// The smallest manifest the checks accept, with the version as a JSON string: Manifest("2.1.40")
// gives {"name":"x","version":"2.1.40"}.
std::string Manifest(const std::string& version) { return R"({"name":"x","version":")" + version + R"("})"; }

class ExtensionStatusTest : public AntiTrackTest {
 protected:
  void SetUp() override {
    AntiTrackTest::SetUp();
    // The table is built from the scratch Local and Roaming folders, so every per-browser path
    // points below folder_.
    table_ = BuildBrowserTable({Local(), Roaming()}, true);
  }

  ExtensionStatus Status(BrowserBit bit, const BrowserInfo& info = {}) {
    // The table entry is looked up with at(), so the bit must be one the table holds.
    return DecideExtensionStatus(table_.at(bit), info, FirefoxAddonId(), nullptr);
  }

  // A ZIP archive with the entries given (stored uncompressed).
  std::wstring MakePackage(const std::wstring& relative, const std::map<std::string, std::string>& entries) {
    // MakeFile creates the file and its folders; APPEND_STATUS_CREATE then writes a fresh archive
    // over it, so calling again on the same path replaces the package.
    const std::wstring path = MakeFile(relative, "");
    // minizip takes a narrow path, hence the ANSI conversion.
    zipFile zip = zipOpen(AnsiFromWide(path).c_str(), APPEND_STATUS_CREATE);
    EXPECT_NE(nullptr, zip);
    for (const auto& [name, bytes] : entries) {
      EXPECT_EQ(ZIP_OK, zipOpenNewFileInZip(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0));
      EXPECT_EQ(ZIP_OK, zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())));
      EXPECT_EQ(ZIP_OK, zipCloseFileInZip(zip));
    }
    EXPECT_EQ(ZIP_OK, zipClose(zip, nullptr));
    return path;
  }

  // A package of exactly `size` bytes whose manifest declares `version`.
  std::wstring MakePackageOfSize(const std::wstring& relative, size_t size, const std::string& version) {
    const std::map<std::string, std::string> probe = {{"manifest.json", Manifest(version)}, {"pad", ""}};
    // The probe, with an empty pad, measures the archive's fixed overhead. Stored entries grow by
    // exactly one byte per pad byte, so an overhead of 250 and a size of 1000 give a 750-byte pad.
    // size must be at least the overhead. The probe is written to the same path and then replaced.
    const auto overhead = std::filesystem::file_size(MakePackage(relative, probe));
    const std::map<std::string, std::string> sized = {{"manifest.json", Manifest(version)},
                                                      {"pad", std::string(size - overhead, 'p')}};
    const std::wstring path = MakePackage(relative, sized);
    EXPECT_EQ(size, std::filesystem::file_size(path));
    return path;
  }

  std::wstring ChromeExtensions() const {
    // The absolute folder for this extension below the default profile; version subfolders such as
    // 1.0_0 go inside it.
    return Local() + L"\\Google\\Chrome\\User Data\\Default\\Extensions\\edeekjjcackehagmnegghmppimeijibd";
  }
  std::wstring FirefoxPackage(const std::wstring& profile) const {
    // Relative to folder_, unlike ChromeExtensions, because callers hand it to MakePackage and
    // MakeFile.
    return L"Roaming\\Mozilla\\Firefox\\Profiles\\" + profile + L"\\extensions\\" + FirefoxAddonId() + L".xpi";
  }

  BrowserTable table_;
};

TEST_F(ExtensionStatusTest, AnyRecentEnoughVersionMakesTheExtensionReady) {
  struct Case {
    const char* first;
    const char* second;
    ExtensionStatus status;
  } cases[] = {
      {"2.1.38", "2.1.40", kExtensionReady},   {"2.1.40", "2.1.38", kExtensionReady},
      {"2.1.38", nullptr, kExtensionOutdated}, {"2.1.39", nullptr, kExtensionReady},
      {nullptr, nullptr, kExtensionUnknown},
  };
  // Each case starts from an empty extension folder. The folder alone, with no manifest, gives
  // unknown.
  for (const Case& c : cases) {
    std::filesystem::remove_all(ChromeExtensions());
    std::filesystem::create_directories(ChromeExtensions());
    if (c.first) folder_.WriteFile(ChromeExtensions() + L"\\1.0_0\\manifest.json", Manifest(c.first));
    if (c.second) folder_.WriteFile(ChromeExtensions() + L"\\2.0_0\\manifest.json", Manifest(c.second));
    // 2.1.38 alone is outdated and 2.1.39 alone is ready. With two version folders, one ready
    // version is enough in either order.
    EXPECT_EQ(c.status, Status(kChrome)) << (c.first ? c.first : "none") << " " << (c.second ? c.second : "");
  }
}

TEST_F(ExtensionStatusTest, ManifestsWithoutAStringVersionCountAsNoExtension) {
  // A numeric version, text that is not JSON, a top-level array and an empty file all count as no
  // extension.
  for (const char* manifest : {R"({"version":2})", "not json", R"(["2.1.40"])", ""}) {
    folder_.WriteFile(ChromeExtensions() + L"\\1.0_0\\manifest.json", manifest);
    EXPECT_EQ(kExtensionUnknown, Status(kChrome)) << manifest;
  }
}

TEST_F(ExtensionStatusTest, OperaLooksInItsSecondFolderWhenTheFirstIsEmpty) {
  const std::wstring opera = Roaming() + L"\\Opera Software\\Opera Stable\\Extensions\\";
  // The first id folder exists but holds no version folder, so the second id folder's manifest
  // decides.
  std::filesystem::create_directories(opera + L"dfdahldammcfcpfakpkmecbihkcejcmj");
  folder_.WriteFile(opera + L"edeekjjcackehagmnegghmppimeijibd\\3_0\\manifest.json", Manifest("2.1.40"));
  EXPECT_EQ(kExtensionReady, Status(kOpera));
  // A first folder with a version folder of its own is the only one read.
  folder_.WriteFile(opera + L"dfdahldammcfcpfakpkmecbihkcejcmj\\1_0\\manifest.json", Manifest("1.0"));
  // The first folder's "1.0" now decides alone, giving outdated although the second still holds
  // 2.1.40.
  EXPECT_EQ(kExtensionOutdated, Status(kOpera));
}

TEST_F(ExtensionStatusTest, FirefoxPackagesAreReadWithAnyCaseOfTheManifestName) {
  // The entry name "Manifest.JSON" is still found inside the package.
  MakePackage(FirefoxPackage(L"abc.default"), {{"Manifest.JSON", Manifest("5.0.0.1017")}});
  EXPECT_EQ(kExtensionReady, Status(kFirefox));
  MakePackage(FirefoxPackage(L"abc.default"), {{"manifest.json", Manifest("5.0.0.1016")}});
  EXPECT_EQ(kExtensionOutdated, Status(kFirefox));
  // An archive without a manifest entry gives unknown, just like a file that is not an archive.
  MakePackage(FirefoxPackage(L"abc.default"), {{"other.json", Manifest("5.0.0.1017")}});
  EXPECT_EQ(kExtensionUnknown, Status(kFirefox));
  MakeFile(FirefoxPackage(L"abc.default"), "not a zip archive");
  EXPECT_EQ(kExtensionUnknown, Status(kFirefox));
}

TEST_F(ExtensionStatusTest, PackagesOfFiveMebibytesAreNotOpened) {
  // One byte below kMaxAddonPackageBytes is opened. Exactly the limit is not, and the version then
  // comes back as an empty string.
  const std::wstring below = MakePackageOfSize(L"below.xpi", kMaxAddonPackageBytes - 1, "5.1");
  EXPECT_EQ(L"5.1", ReadExtensionVersion(ExtensionKind::kAddonPackage, below));
  const std::wstring at = MakePackageOfSize(L"at.xpi", kMaxAddonPackageBytes, "5.1");
  EXPECT_EQ(L"", ReadExtensionVersion(ExtensionKind::kAddonPackage, at));
}

TEST_F(ExtensionStatusTest, InternetExplorerNeedsVersion8) {
  struct Case {
    const wchar_t* helper;  // null: a file without version information
    ExtensionStatus status;
  } cases[] = {{L"ExplorerSeven.exe", kExtensionUnsupported},
               {L"ExplorerEight.exe", kExtensionReady},
               {nullptr, kExtensionUnsupported}};
  // The index gives each case a distinct file name.
  int index = 0;
  for (const Case& c : cases) {
    BrowserInfo info;
    // Names Wine has no program of its own for: it answers its own version
    // for those (iexplore.exe, explorer.exe).
    const std::wstring name = L"IE\\browser" + std::to_wstring(index++) + L".exe";
    // With no helper, MakeFile writes a file without version information. That gives unsupported,
    // whereas a missing file gives unknown.
    info.executablePath = c.helper ? CopyHelper(c.helper, name) : MakeFile(name);
    EXPECT_EQ(c.status, Status(kInternetExplorer, info)) << (c.helper ? c.helper : L"no version");
  }
  BrowserInfo missing;
  missing.executablePath = folder_.Child(L"IE\\missing.exe");
  EXPECT_EQ(kExtensionUnknown, Status(kInternetExplorer, missing));
}

TEST_F(ExtensionStatusTest, SubfoldersAreListedAsLowerCaseForwardSlashPaths) {
  std::filesystem::create_directories(folder_.path() / L"List" / L"Sub.One");
  MakeFile(L"List\\file.txt");
  const std::wstring expected = folder_.Child(L"List\\Sub.One");
  std::wstring normal;
  // The expected entry is the full path with backslashes turned to forward slashes and every
  // character lowered, so ...\List\Sub.One becomes .../list/sub.one.
  for (const wchar_t c : expected) normal += c == L'\\' ? L'/' : static_cast<wchar_t>(std::towlower(c));
  // file.txt is not listed, and a trailing backslash on the folder gives the same result.
  EXPECT_EQ(std::vector<std::wstring>{normal}, ListSubfolders(folder_.Child(L"List")));
  EXPECT_EQ(std::vector<std::wstring>{normal}, ListSubfolders(folder_.Child(L"List") + L"\\"));
  // A folder that does not exist gives an empty list, not an error.
  EXPECT_TRUE(ListSubfolders(folder_.Child(L"Missing")).empty());
}

TEST_F(ExtensionStatusTest, AReadyFirefoxCountsOnlyWhileTheGateIsOpen) {
  MakeFile(L"Firefox\\firefox.exe");
  // kFirefox is registered through App Paths under HKLM, with a ready package and its bit set in
  // kStateValue.
  SetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\firefox.exe", L"Path",
            folder_.Child(L"Firefox"));
  SetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\firefox.exe", L"",
            folder_.Child(L"Firefox\\firefox.exe"));
  MakePackage(FirefoxPackage(L"p.default"), {{"manifest.json", Manifest("6.0")}});
  SetQword(HKEY_LOCAL_MACHINE, kAntiTrackKey, kStateValue, kFirefox);
  AntiTrackManger manager(config_, ScratchDeps());
  // One manager is used for both gate values, and each pass collects into a fresh map.
  for (const ULONGLONG gate : {0, 1}) {
    SetQword(HKEY_LOCAL_MACHINE, kAntiTrackKey, kFirefoxGateValue, gate);
    BrowserStateMap states;
    manager.CollectBrowserStates(&states);
    // With the gate closed the ready package shows as unknown and off; with it open it shows as
    // ready and on.
    EXPECT_EQ(gate ? kExtensionReady : kExtensionUnknown, states[kFirefox].status) << gate;
    EXPECT_EQ(gate != 0, states[kFirefox].enabled) << gate;
    // With a ready package the gate keeps whatever value was written, unlike
    // FirefoxFollowsTheGate, where a kFirefox that is not ready resets it to 0.
    EXPECT_EQ(std::optional<ULONGLONG>(gate), ReadQword(HKEY_LOCAL_MACHINE, kAntiTrackKey, kFirefoxGateValue));
  }
}

}  // namespace
}  // namespace velamen::test
