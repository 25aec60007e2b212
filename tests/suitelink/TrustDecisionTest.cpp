/*
 * Drives DecideTrust through FakeSources, which fix the protection answer, the registered suite
 * path and the signature result, and record every path sent for verification. In a protected
 * process with a registered path, absolute paths below that folder are trusted even though the
 * fake signature stays unverified. Otherwise the signature result decides, and relative paths
 * reach neither route. The remaining tests cover the path helpers, reading the registered path,
 * verdicts from signer attributes, the damaged-file message and the choice of installer address.
 */
#include "suitelink/TrustDecision.h"

#include <gtest/gtest.h>

#include <thread>

#include "suitelink/DamagedFilePrompt.h"
#include "suitelink/InstallerAddresses.h"
#include "suitelink/RegisteredSuitePath.h"
#include "suitelink/SuitePaths.h"
#include "suitelink/TrustedFile.h"
#include "suitelink/TrustedLoading.h"
#include "common/RegKey.h"
#include "tests/support/OwnWindow.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScratchRegistry.h"

namespace velamen {
namespace {

// Sources with a chosen device answer, registered path and verdict, which
// record what the decision asked.
class FakeSources final : public TrustSources {
 public:
  bool IsProcessProtected() override { return isProtected; }
  const std::wstring& RegisteredSuitePath() override { return suitePath; }
  SignatureCheck VerifySignature(const std::wstring& path) override {
    verifiedPaths.push_back(path);
    return signature;
  }

  bool isProtected = true;
  std::wstring suitePath = L"C:\\Program Files\\QorSafe";
  // The default protection answer and path describe a protected, registered install, so each test
  // changes only what it needs.
  SignatureCheck signature;  // unverified unless a test says otherwise
  std::vector<std::wstring> verifiedPaths;
};

// The trusted cases show that letter case is ignored, that a forward slash works as a separator
// and that ".." is resolved before the comparison. The refused cases are a sibling folder sharing
// the prefix, the folder itself, an escape through "..", and another drive.
TEST(TrustDecisionTest, ProtectedProcessTrustsFilesBelowTheRegisteredPathOnly) {
  struct Case {
    const wchar_t* path;
    bool trusted;
  } cases[] = {
      {L"C:\\Program Files\\QorSafe\\sentinel\\a.dll", true},
      {L"c:\\PROGRAM FILES\\qorsafe\\a.dll", true},
      {L"C:\\Program Files\\QorSafe/a.dll", true},
      {L"C:\\Program Files\\QorSafe\\sub\\..\\a.dll", true},
      {L"C:\\Program Files\\QorSafeEvil\\a.dll", false},
      {L"C:\\Program Files\\QorSafe", false},
      {L"C:\\Program Files\\QorSafe\\..\\Other\\a.dll", false},
      {L"D:\\Program Files\\QorSafe\\a.dll", false},
  };
  for (const Case& c : cases) {
    FakeSources sources;
    // The failure message carries the path's length to tell the cases apart.
    EXPECT_EQ(c.trusted, DecideTrust(c.path, sources)) << std::wstring(c.path).size();
  }
}

TEST(TrustDecisionTest, FoldersCompareLettersWithoutCaseAndEverythingElseExactly) {
  EXPECT_TRUE(IsInsideFolder(L"C:\\ABC\\x", L"c:\\abc"));
  // Only ASCII letters fold their case, so "Ä" and "ä" differ.
  EXPECT_FALSE(IsInsideFolder(L"C:\\ÄBC\\x", L"C:\\äbc"));
  EXPECT_FALSE(IsInsideFolder(L"C:\\abcd", L"C:\\abc"));
  // An empty folder contains nothing.
  EXPECT_FALSE(IsInsideFolder(L"C:\\abc\\x", L""));
}

TEST(TrustDecisionTest, WithoutProtectionOrRegisteredPathTheSignatureServiceDecides) {
  FakeSources unprotected;
  unprotected.isProtected = false;
  EXPECT_FALSE(DecideTrust(L"C:\\Program Files\\QorSafe\\a.dll", unprotected));
  // Without protection the signature service is asked once, even for a path inside the registered
  // folder, and its unverified answer refuses the file.
  EXPECT_EQ(1u, unprotected.verifiedPaths.size());

  FakeSources unregistered;
  unregistered.suitePath.clear();
  unregistered.signature = {true, netbase::kVerdictSuite};
  // With no registered path, a suite verdict admits the file even though the process is protected.
  EXPECT_TRUE(DecideTrust(L"C:\\Program Files\\QorSafe\\a.dll", unregistered));
}

TEST(TrustDecisionTest, SignatureVerdictsThreeAndNoneAreNotTrusted) {
  struct Case {
    SignatureCheck check;
    bool trusted;
  } cases[] = {
      {{true, netbase::kVerdictSuite}, true},         {{true, netbase::kVerdictThirdParty}, true},
      {{true, netbase::kVerdictNameMismatch}, false}, {{true, netbase::kVerdictNone}, false},
      {{false, netbase::kVerdictSuite}, false},
  };
  for (const Case& c : cases) {
    FakeSources sources;
    sources.isProtected = false;
    sources.signature = c.check;
    EXPECT_EQ(c.trusted, DecideTrust(L"D:\\elsewhere\\a.dll", sources)) << c.check.verdict;
  }
}

TEST(TrustDecisionTest, RelativePathsAreNeverTrustedNorVerified) {
  FakeSources sources;
  sources.signature = {true, netbase::kVerdictSuite};
  EXPECT_FALSE(DecideTrust(L"sentinel\\a.dll", sources));
  EXPECT_FALSE(DecideTrust(L"", sources));
  // The relative path and the empty path are refused before any verification is asked for.
  EXPECT_TRUE(sources.verifiedPaths.empty());
  // A bare library name is refused rather than searched for on the load path.
  EXPECT_FALSE(TrustedLoadLibrary(L"QorNetBase.dll", sources));
}

TEST(TrustDecisionTest, IsTrustedFileOnAMissingFileAnswersFalseWithoutPrompt) {
  test::ScratchFolder folder;
  FakeSources sources;
  sources.isProtected = false;
  // A missing file is refused quietly, without the damaged-file prompt.
  EXPECT_FALSE(IsTrustedFile(folder.Child(L"missing.dll"), sources));
  EXPECT_FALSE(TrustedLoadLibrary(folder.Child(L"missing.dll"), sources));
}

TEST(TrustDecisionTest, AnExistingUntrustedFileEndsTheProcessThroughThePrompt) {
  test::ScratchFolder folder;
  folder.WriteFile(L"damaged.dll", "not the original");
  const std::wstring damaged = folder.Child(L"damaged.dll");
  // EXPECT_EXIT runs the block in a child process. Exit code 0 shows that IsTrustedFile ended the
  // process itself once "No" was answered, since falling through would exit with 7.
  EXPECT_EXIT(
      {
        // Answer "No" as soon as the prompt is up.
        std::thread([] {
          for (;;) {
            // Answers any dialog in this process that carries the suite caption. It repeats every
            // 50 ms because the prompt may not exist yet.
            if (HWND box = test::FindOwnWindow(L"#32770", kSuiteDisplayName)) ::PostMessageW(box, WM_COMMAND, IDNO, 0);
            ::Sleep(50);
          }
        }).detach();
        FakeSources sources;
        sources.isProtected = false;
        IsTrustedFile(damaged, sources);
        ::ExitProcess(7);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(TrustDecisionTest, ShellTargetsAreJudgedWithoutTheirQuotesOnlyBelow260Characters) {
  const std::wstring name259(257, L'a');  // quoted: 259 characters
  const std::wstring name260(258, L'a');  // quoted: 260 characters
  struct Case {
    std::wstring target;
    std::wstring subject;
  } cases[] = {
      {L"\"C:\\a b\\x.exe\"", L"C:\\a b\\x.exe"},
      {L"C:\\x.exe", L"C:\\x.exe"},
      {L"\"" + name259 + L"\"", name259},
      {L"\"" + name260 + L"\"", L"\"" + name260 + L"\""},
      {L"\"", L""},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.subject, ShellTargetTrustSubject(c.target)) << c.target.size();
}

TEST(RegisteredSuitePathTest, TrailingSeparatorsAndDotsNormaliseAway) {
  EXPECT_EQ(L"C:\\Suite", NormalizeRegisteredSuitePath(L"C:\\Suite"));
  // Trailing separators of either kind are removed and ".." is resolved.
  EXPECT_EQ(L"C:\\Suite", NormalizeRegisteredSuitePath(L"C:\\Suite\\\\"));
  EXPECT_EQ(L"C:\\Suite", NormalizeRegisteredSuitePath(L"C:\\Suite/"));
  EXPECT_EQ(L"C:\\Suite", NormalizeRegisteredSuitePath(L"C:\\Other\\..\\Suite\\"));
  EXPECT_EQ(L"", NormalizeRegisteredSuitePath(L""));
  // An input of MAX_PATH characters gives an empty result.
  EXPECT_EQ(L"", NormalizeRegisteredSuitePath(std::wstring(MAX_PATH, L'a')));
}

TEST(RegisteredSuitePathTest, ReadsTheAppPathsValueAndIgnoresOverlongOnes) {
  test::ScratchRegistry scratch;
  ASSERT_TRUE(scratch.ok());
  // The empty scratch registry gives an empty path.
  EXPECT_EQ(L"", ReadRegisteredSuitePath());
  RegKey key;
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_LOCAL_MACHINE, kSuiteAppPathsKey, KEY_ALL_ACCESS));
  ASSERT_EQ(ERROR_SUCCESS, key.WriteString(kSuiteAppPathsValue, L"C:\\Program Files\\QorSafe\\"));
  EXPECT_EQ(L"C:\\Program Files\\QorSafe", ReadRegisteredSuitePath());
  // RegisteredSuitePath keeps its first result, so after the overlong value is written, a fresh
  // read gives empty while the kept value stays.
  EXPECT_EQ(L"C:\\Program Files\\QorSafe", RegisteredSuitePath());
  ASSERT_EQ(ERROR_SUCCESS, key.WriteString(kSuiteAppPathsValue, L"C:\\" + std::wstring(300, L'a')));
  EXPECT_EQ(L"", ReadRegisteredSuitePath());
  // Taken once per process.
  EXPECT_EQ(L"C:\\Program Files\\QorSafe", RegisteredSuitePath());
}

TEST(SignerAttributesTest, FirstMatchingAttributeGivesTheVerdict) {
  struct Case {
    ULONG signer, countersign, revocation;
    int verdict;
  } cases[] = {
      {0x2000, 0, 0, netbase::kVerdictSuite},
      {0x3000, 0x30000, 0x300, netbase::kVerdictSuite},
      {0x1000, 0x30000, 0x300, netbase::kVerdictThirdParty},
      {0, 0x20000, 0x300, netbase::kVerdictNameMismatch},
      {0x0F2FF, 0x2FFFF, 0xFF2FF, netbase::kVerdictNone},
  };
  for (const Case& c : cases) {
    // The callback answers each attribute query from the case's three values. The second case
    // shows a signer value deciding even when the other attributes also hold values.
    const int verdict = VerdictFromSignerAttributes([&c](ULONG attribute) {
      return attribute == netbase::kAttributeSigner        ? c.signer
             : attribute == netbase::kAttributeCountersign ? c.countersign
                                                           : c.revocation;
    });
    EXPECT_EQ(c.verdict, verdict) << std::hex << c.signer << " " << c.countersign << " " << c.revocation;
  }
}

TEST(DamagedFilePromptTest, MessageNamesTheProductAndFileAndFitsItsBuffer) {
  EXPECT_EQ(
      L"发现Q的文件已被破坏，不是原版文件。\n请重新安装Q并进行木马扫描。\n\n被破坏的文件：C:\\x.dll"
      L"\n\n是否立即下载最新版？  ",
      BuildDamagedFileMessage(L"C:\\x.dll", L"Q"));
  // A 5000-character path is cut so the whole message is 2047 characters, leaving room for a
  // terminator.
  EXPECT_EQ(2047u, BuildDamagedFileMessage(std::wstring(5000, L'p'), L"Q").size());
}

TEST(DamagedFilePromptTest, InstallerIsStableOnlyWhenTheVersionLibrarySaysSo) {
  // Builds a callback that always returns the same beta answer.
  const auto answers = [](std::optional<int> answer) { return [answer] { return answer; }; };
  EXPECT_EQ(kStableInstallerAddress, ChooseInstallerAddress(kStableInstallerAddress, answers(0)));
  EXPECT_EQ(kBetaInstallerAddress, ChooseInstallerAddress(kStableInstallerAddress, answers(1)));
  // The stable address is chosen only on an answer of 0. An answer of 1 or no answer gives the
  // beta address.
  EXPECT_EQ(kBetaInstallerAddress, ChooseInstallerAddress(kStableInstallerAddress, answers(std::nullopt)));
  // A stable address set for this deployment wins without asking.
  bool asked = false;
  EXPECT_EQ(L"http://mirror/setup.exe", ChooseInstallerAddress(L"http://mirror/setup.exe", [&asked] {
              asked = true;
              return std::optional<int>(0);
            }));
  EXPECT_FALSE(asked);
  std::wstring upper = kStableInstallerAddress;
  for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
  // Comparison with the stable default ignores case, so an upper-cased default still consults the
  // answer and switches to beta.
  EXPECT_EQ(kBetaInstallerAddress, ChooseInstallerAddress(upper, answers(1)));
}

}  // namespace
}  // namespace velamen
