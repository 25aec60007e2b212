// The suite's signature service judges files by the catalog the build writes
// into the suite image.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "suitelink/DamagedFilePrompt.h"
#include "suitelink/RegisteredSuitePath.h"
#include "suitelink/SignatureClient.h"
#include "suitelink/TrustDecision.h"
#include "suitelink/SuitePaths.h"
#include "suitelink/TrustedFile.h"
#include "suitelink/TrustedLoading.h"
#include "common/RegKey.h"
#include "common/UniqueHandle.h"
#include "suite/qornetbase/FileIdentity.h"
#include "suite/qornetbase/SuiteCatalog.h"
#include "suite/qornetbase/VerdictCache.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/SuiteImage.h"

namespace velamen {
namespace {

namespace fs = std::filesystem;

// No self-protection device; the image's network library decides.
class ImageSources final : public TrustSources {
 public:
  // Signature checks go through the network library inside the image, so the verdicts come from
  // the catalog built into that image.
  explicit ImageSources(const std::wstring& image) : signatures_(image + L"\\QorNetBase.dll") {}
  bool IsProcessProtected() override { return false; }
  // An empty registered path with no protection leaves every trust decision to VerifySignature.
  const std::wstring& RegisteredSuitePath() override { return none_; }
  SignatureCheck VerifySignature(const std::wstring& path) override { return signatures_.Verify(path); }
  // Exposes the client so tests can call both of its verification routes directly.
  SignatureClient& signatures() { return signatures_; }

 private:
  // Storage for the empty path, since RegisteredSuitePath hands it out by reference and it must
  // live as long as this object.
  std::wstring none_;
  SignatureClient signatures_;
};

// The members are initialised in declaration order, so image_ is set before sources_ is built from
// it.
class CatalogTrustTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(image_.empty()) << "VELAMEN_IMAGE is not set"; }

  // Walks the image recursively, subfolders included, and keeps regular files whose extension is
  // exactly ".exe" or ".dll". The comparison is case-sensitive, so a file ending in ".DLL" is
  // skipped.
  std::vector<std::wstring> ImageBinaries() const {
    std::vector<std::wstring> binaries;
    for (const auto& entry : fs::recursive_directory_iterator(image_)) {
      const std::wstring extension = entry.path().extension().wstring();
      if (entry.is_regular_file() && (extension == L".exe" || extension == L".dll")) {
        binaries.push_back(entry.path().wstring());
      }
    }
    return binaries;
  }

  // A copy of an image binary in the scratch folder, with one byte changed
  // when `tamper` says so.
  std::wstring CopyOf(const std::wstring& relative, bool tamper) {
    // Only the file name is kept, so "sentinel\\Reririd.exe" lands at the top of the scratch
    // folder. copy_file throws if the copy already exists, so each name can be copied once per
    // test.
    const fs::path copy = scratch_.path() / fs::path(relative).filename();
    fs::copy_file(fs::path(image_) / relative, copy);
    if (tamper) {
      std::fstream file(copy, std::ios::in | std::ios::out | std::ios::binary);
      // Writes 0x5A over the byte at offset 0x200, so the file must be longer than that.
      file.seekp(0x200);
      file.put('\x5A');
    }
    return copy.wstring();
  }

  std::wstring image_ = test::SuiteImageFolder();
  test::ScratchFolder scratch_;
  ImageSources sources_{image_};
};

TEST_F(CatalogTrustTest, EverySuiteBinaryIsTheSuitesOwn) {
  const std::vector<std::wstring> binaries = ImageBinaries();
  // Requiring at least four binaries keeps an empty or broken walk from passing vacuously.
  ASSERT_GE(binaries.size(), 4u);
  for (const std::wstring& binary : binaries) {
    const SignatureCheck direct = sources_.signatures().Verify(binary);
    const SignatureCheck object = sources_.signatures().VerifyWithObject(binary);
    EXPECT_TRUE(direct.verified && object.verified) << fs::path(binary).string();
    EXPECT_EQ(netbase::kVerdictSuite, direct.verdict) << fs::path(binary).string();
    EXPECT_EQ(netbase::kVerdictSuite, object.verdict) << fs::path(binary).string();
    // Each binary must pass both verification routes with the suite verdict and also be admitted
    // by DecideTrust.
    EXPECT_TRUE(DecideTrust(binary, sources_));
  }
}

TEST_F(CatalogTrustTest, AModifiedCopyIsRefusedAndAnExactCopyAdmitted) {
  const std::wstring modified = CopyOf(L"Diruzu.dll", true);
  // The changed content matches no catalog digest, but its file name is in the catalog, so the
  // verdict is a name mismatch rather than none.
  EXPECT_EQ(netbase::kVerdictNameMismatch, sources_.signatures().Verify(modified).verdict);
  EXPECT_EQ(netbase::kVerdictNameMismatch, sources_.signatures().VerifyWithObject(modified).verdict);
  EXPECT_FALSE(DecideTrust(modified, sources_));
  // The loader refuses the file as well, returning no module.
  EXPECT_FALSE(TrustedLoadLibrary(modified, sources_));

  const std::wstring exact = CopyOf(L"sentinel\\Reririd.exe", false);
  // An unchanged copy outside the image is admitted, because judgement rests on content, not
  // location.
  EXPECT_TRUE(DecideTrust(exact, sources_));
}

// Verdicts are kept for the process; a change to the file must never be
// hidden by one, even one that sets the old write time back.
TEST_F(CatalogTrustTest, AFileChangedAfterItsVerdictIsJudgedAgain) {
  const std::wstring copy = CopyOf(L"Diruzu.dll", false);
  ASSERT_EQ(netbase::kVerdictSuite, sources_.signatures().Verify(copy).verdict);
  // The last write time is kept so it can be written back after the change.
  FILETIME written = {};
  {
    ScopedHandle file(::CreateFileW(copy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file);
    ASSERT_TRUE(::GetFileTime(file.get(), nullptr, nullptr, &written));
  }
  {
    std::fstream file(fs::path(copy), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(0x200);
    file.put('\x5A');
  }
  {
    // Write-attributes access is enough for SetFileTime, and the file's content is left alone.
    ScopedHandle file(::CreateFileW(copy.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
    ASSERT_TRUE(file);
    ASSERT_TRUE(::SetFileTime(file.get(), nullptr, nullptr, &written));
  }
  // Both routes see the change, so the suite verdict stored for the earlier content was not
  // reused.
  EXPECT_EQ(netbase::kVerdictNameMismatch, sources_.signatures().Verify(copy).verdict);
  EXPECT_EQ(netbase::kVerdictNameMismatch, sources_.signatures().VerifyWithObject(copy).verdict);

  // Replaced by the suite's own file again.
  fs::remove(copy);
  // The copy was removed first because copy_file will not overwrite an existing file.
  fs::copy_file(fs::path(image_) / L"Diruzu.dll", copy);
  EXPECT_EQ(netbase::kVerdictSuite, sources_.signatures().Verify(copy).verdict);
}

TEST(VerdictCacheTest, AVerdictHoldsForItsFileContentAndCatalogOnly) {
  // Arbitrary identity values for the catalog and for the file; only their equality matters.
  const netbase::FileIdentity catalog{2, 3, 4, 5};
  const netbase::FileIdentity file{70, 700, 7000, 70000};
  netbase::VerdictCache cache;
  cache.UseCatalog(catalog);
  cache.Store(L"C:\\Suite\\A.dll", file, netbase::kVerdictSuite);
  // Lookup by path ignores case.
  EXPECT_EQ(std::optional<int>(netbase::kVerdictSuite), cache.Find(L"c:\\suite\\a.DLL", file));
  EXPECT_EQ(std::nullopt, cache.Find(L"C:\\Suite\\B.dll", file));

  // Each change bumps one field of the identity, and any single one of them must make the stored
  // verdict unreachable.
  const std::vector<std::function<void(netbase::FileIdentity&)>> changes = {
      [](auto& f) { ++f.index; }, [](auto& f) { ++f.size; },
      [](auto& f) { ++f.lastWrite; }, [](auto& f) { ++f.changed; }};
  for (size_t i = 0; i < changes.size(); ++i) {
    netbase::FileIdentity other = file;
    changes[i](other);
    EXPECT_EQ(std::nullopt, cache.Find(L"C:\\Suite\\A.dll", other)) << "change " << i;
  }

  // Naming the same catalog again keeps the stored verdicts, while a catalog differing in one
  // field drops them.
  cache.UseCatalog(catalog);
  EXPECT_TRUE(cache.Find(L"C:\\Suite\\A.dll", file));
  cache.UseCatalog(netbase::FileIdentity{2, 3, 4, 6});
  EXPECT_EQ(std::nullopt, cache.Find(L"C:\\Suite\\A.dll", file));
}

TEST(FileIdentityTest, DescribesTheFileAsTheSystemDoesAndTellsARewriteApart) {
  test::ScratchFolder scratch;
  scratch.WriteFile(L"a.dll", "first");
  const auto open = [&] {
    return ScopedHandle(::CreateFileW(scratch.Child(L"a.dll").c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  };
  const ScopedHandle file = open();
  ASSERT_TRUE(file);
  BY_HANDLE_FILE_INFORMATION system = {};
  ASSERT_TRUE(::GetFileInformationByHandle(file.get(), &system));
  const std::optional<netbase::FileIdentity> first = netbase::IdentityOf(file.get());
  ASSERT_TRUE(first);
  // The index is the system's high and low halves joined into 64 bits, and the last write time is
  // joined the same way.
  EXPECT_EQ((static_cast<ULONGLONG>(system.nFileIndexHigh) << 32) | system.nFileIndexLow, first->index);
  // The content "first" is 5 bytes.
  EXPECT_EQ(5u, first->size);
  EXPECT_EQ((static_cast<ULONGLONG>(system.ftLastWriteTime.dwHighDateTime) << 32) |
                system.ftLastWriteTime.dwLowDateTime,
            first->lastWrite);
  // A second handle to the same file yields an equal identity.
  EXPECT_EQ(first, netbase::IdentityOf(open().get()));

  // Same size, and the last write time put back: the change time still differs.
  DWORD written = 0;
  // The handle was never read from, so this overwrites the 5 bytes from offset 0 and the size
  // stays the same.
  ASSERT_TRUE(::WriteFile(file.get(), "FIRST", 5, &written, nullptr));
  ASSERT_TRUE(::SetFileTime(file.get(), nullptr, nullptr, &system.ftLastWriteTime));
  const std::optional<netbase::FileIdentity> rewritten = netbase::IdentityOf(file.get());
  ASSERT_TRUE(rewritten);
  EXPECT_EQ(first->lastWrite, rewritten->lastWrite);
  // Identity must therefore compare more than index, size and last write time.
  EXPECT_NE(first, rewritten);

  // An invalid handle yields no identity at all.
  EXPECT_EQ(std::nullopt, netbase::IdentityOf(INVALID_HANDLE_VALUE));
}

TEST_F(CatalogTrustTest, UnknownAndUnreadableFilesAreNotTrusted) {
  scratch_.WriteFile(L"stranger.dll", "MZ not ours");
  const SignatureCheck stranger = sources_.signatures().Verify(scratch_.Child(L"stranger.dll"));
  // The check ran and found no catalog entry, so the result is verified with verdict none. A
  // missing file cannot be checked, so its result is not verified.
  EXPECT_TRUE(stranger.verified);
  EXPECT_EQ(netbase::kVerdictNone, stranger.verdict);
  EXPECT_FALSE(sources_.signatures().Verify(scratch_.Child(L"missing.dll")).verified);
  EXPECT_FALSE(DecideTrust(scratch_.Child(L"stranger.dll"), sources_));
}

TEST_F(CatalogTrustTest, TrustedLoadLibraryLoadsASuiteLibrary) {
  ScopedModule library(TrustedLoadLibrary(image_ + L"\\Diruzu.dll", sources_));
  ASSERT_TRUE(library);
  // A library loaded through the trust route is usable, and its export can be resolved.
  EXPECT_NE(nullptr, ::GetProcAddress(library.get(), "IsBetaVersion"));
}

TEST_F(CatalogTrustTest, WithoutTheNetworkLibraryNothingIsVerified) {
  // The client points at a path where no library exists.
  SignatureClient missing(scratch_.Child(L"QorNetBase.dll"));
  EXPECT_FALSE(missing.Verify(image_ + L"\\Diruzu.dll").verified);
}

TEST_F(CatalogTrustTest, TheNetworkLibraryOffersTheTransferEntriesByNumber) {
  ScopedModule library(::LoadLibraryW((image_ + L"\\QorNetBase.dll").c_str()));
  ASSERT_TRUE(library);
  using InitFn = void* (*)();
  using CleanupFn = void (*)(void*);
  using SetOptFn = int (*)(void*, int, ...);
  // The entries are resolved by ordinal, not by name. The handle from init must be released with
  // cleanup.
  const auto init =
      reinterpret_cast<InitFn>(reinterpret_cast<void*>(::GetProcAddress(library.get(), MAKEINTRESOURCEA(4))));
  const auto cleanup =
      reinterpret_cast<CleanupFn>(reinterpret_cast<void*>(::GetProcAddress(library.get(), MAKEINTRESOURCEA(0))));
  const auto setOpt =
      reinterpret_cast<SetOptFn>(reinterpret_cast<void*>(::GetProcAddress(library.get(), MAKEINTRESOURCEA(11))));
  ASSERT_NE(nullptr, init);
  ASSERT_NE(nullptr, cleanup);
  ASSERT_NE(nullptr, setOpt);
  EXPECT_NE(nullptr, ::GetProcAddress(library.get(), MAKEINTRESOURCEA(6)));
  void* handle = init();
  ASSERT_NE(nullptr, handle);
  EXPECT_EQ(0, setOpt(handle, 155, 30000L));                 // CURLOPT_TIMEOUT_MS
  EXPECT_EQ(0, setOpt(handle, 10002, "http://localhost/"));  // CURLOPT_URL
  cleanup(handle);
}

TEST_F(CatalogTrustTest, TheInstalledSuitesVersionLibrarySaysWhetherItIsABeta) {
  test::ScratchRegistry registry;
  ASSERT_TRUE(registry.ok());
  // The scratch registry holds no install path yet, so there is no answer.
  EXPECT_EQ(std::nullopt, QueryInstalledSuiteIsBeta(sources_));

  RegKey appPaths;
  ASSERT_EQ(ERROR_SUCCESS, appPaths.Create(HKEY_LOCAL_MACHINE, kSuiteAppPathsKey, KEY_ALL_ACCESS));
  ASSERT_EQ(ERROR_SUCCESS, appPaths.WriteString(kSuiteAppPathsValue, image_));
  // With the install path pointing at the image and no Beta value, the answer is 0. Writing Beta
  // as 1 turns it into 1.
  EXPECT_EQ(std::optional<int>(0), QueryInstalledSuiteIsBeta(sources_));
  RegKey version;
  ASSERT_EQ(ERROR_SUCCESS, version.Create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\QorSafe\\Diruzu", KEY_ALL_ACCESS));
  ASSERT_EQ(ERROR_SUCCESS, version.WriteDword(L"Beta", 1));
  EXPECT_EQ(std::optional<int>(1), QueryInstalledSuiteIsBeta(sources_));

  // A damaged version library is not asked.
  CopyOf(L"Diruzu.dll", true);
  ASSERT_EQ(ERROR_SUCCESS, appPaths.WriteString(kSuiteAppPathsValue, scratch_.path().wstring()));
  EXPECT_EQ(std::nullopt, QueryInstalledSuiteIsBeta(sources_));
}

TEST(SuiteCatalogTest, ParsesDigestLinesAndJudgesByDigestThenByName) {
  const std::string digest(64, 'a');
  const std::string other(64, 'b');
  // Five candidate lines go in: a CRLF line, a line with no digest, a digest with non-hex
  // characters, a 63-character digest, and a line using " *" before its name. Only the first and
  // last are kept.
  const netbase::SuiteCatalog catalog =
      netbase::SuiteCatalog::Parse(digest + "  sentinel/Reririd.exe\r\n" + "not a line\n" + std::string(64, 'G') +
                                   "  bad.dll\n" + digest.substr(1) + "  short.dll\n" + other + " *Binary.DLL");
  EXPECT_EQ(2u, catalog.size());
  // A known digest gives the suite verdict whatever the name.
  EXPECT_EQ(netbase::kVerdictSuite, catalog.Verdict(digest, L"anything.exe"));
  // An unknown digest whose final file name matches an entry, compared without case, gives a name
  // mismatch. The entry's folder part "sentinel/" plays no role in the match.
  EXPECT_EQ(netbase::kVerdictNameMismatch, catalog.Verdict(std::string(64, 'c'), L"D:\\x\\REririd.EXE"));
  EXPECT_EQ(netbase::kVerdictNameMismatch, catalog.Verdict(std::string(64, 'c'), L"binary.dll"));
  // Names that appeared only on refused lines are unknown.
  EXPECT_EQ(netbase::kVerdictNone, catalog.Verdict(std::string(64, 'c'), L"bad.dll"));
  EXPECT_EQ(netbase::kVerdictNone, catalog.Verdict(std::string(64, 'c'), L"short.dll"));
}

}  // namespace
}  // namespace velamen
