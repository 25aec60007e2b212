/*
 * Builds a scratch user profile. Local, Roaming and Recent folders are created, and the matching
 * User Shell Folders values under HKEY_CURRENT_USER are pointed at them; ok_ turns false if any
 * registry write fails. Cache, Temp and AppData folders are also made, but they have no registry
 * value. FileTraces aims the file-trace examiner at these folders with a fixed clock. BackEnds
 * adds the program path beside a suite folder, an engine loader and an empty in-memory URL
 * history, which together feed the privacy manager.
 */
#include "tests/clean/ScratchProfile.h"

#include <windows.h>

#include <filesystem>
#include <vector>

#include "common/RegistryValues.h"
#include "tests/clean/InMemoryUrlHistory.h"

namespace velamen::test {
namespace {

constexpr wchar_t kUserShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

struct ShellFolder {
  const wchar_t* valueName;
  const wchar_t* relative;
};
constexpr ShellFolder kShellFolders[] = {
    {L"Local AppData", L"Local"},
    {L"AppData", L"Roaming"},
    {L"Recent", L"Recent"},
};

}  // namespace

ScratchProfile::ScratchProfile() {
  ok_ = true;
  // Because ok_ is combined with &&, the remaining registry writes are skipped once one has
  // failed. The folders are still created.
  for (const ShellFolder& shellFolder : kShellFolders) {
    std::filesystem::create_directories(folder_.path() / shellFolder.relative);
    ok_ = ok_ && WriteRegistryString(HKEY_CURRENT_USER, kUserShellFolders, shellFolder.valueName,
                                     Path(shellFolder.relative));
  }
  for (const wchar_t* folder : {L"Cache", L"Temp", L"AppData"}) std::filesystem::create_directories(folder_.path() / folder);
}

bool ScratchProfile::Exists(const std::wstring& relative) const {
  return ::GetFileAttributesW(Path(relative).c_str()) != INVALID_FILE_ATTRIBUTES;
}

FileTraceEnvironment ScratchProfile::FileTraces() const {
  FileTraceEnvironment environment;
  environment.folders.internetCache = Path(L"Cache") + L"\\";
  environment.folders.recent = Path(L"Recent") + L"\\";
  environment.folders.temp = Path(L"Temp") + L"\\";
  environment.folders.windows = L"C:\\windows";
  environment.cleanTimeRecordPath = Path(L"AppData\\QorSafe\\QorCleanPrivacy.ini");
  // now_ is copied into the lambda, so the clock keeps the value it had when FileTraces was
  // called, unlike the file-trace fixture's clock, which reads now_ live.
  const std::int64_t now = now_;
  environment.clock = [now] { return now; };
  return environment;
}

CleanPrivacyBackEnds ScratchProfile::BackEnds(const std::wstring& suiteFolder) const {
  CleanPrivacyBackEnds backEnds;
  // The engine is looked for beside the program, so the program path is placed under the suite
  // folder's sentinel subfolder.
  backEnds.programPath = suiteFolder + L"\\sentinel\\Velamen.exe";
  backEnds.suiteFolder = suiteFolder;
  backEnds.loadEngine = [](const std::wstring& path) {
    // LOAD_WITH_ALTERED_SEARCH_PATH makes Windows search the loaded module's own folder for its
    // dependencies.
    return ScopedModule(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  };
  backEnds.fileTraces = FileTraces();
  // The history starts empty, so URL-history items find nothing to delete.
  backEnds.urlHistory = std::make_unique<InMemoryUrlHistory>(std::vector<std::wstring>{});
  return backEnds;
}

}  // namespace velamen::test
