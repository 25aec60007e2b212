/*
 * Implements the shared test helpers. Typed registry writes create the key and assert success, and
 * reads answer nothing when the key or value is missing. The AntiTrackTest members build manager
 * dependencies and files below the scratch folder. ScratchDeps fixes Windows 10 and kTestNow and
 * routes launching and tracing into launched_ and traces_, so a test can check what the manager
 * tried to start.
 */
#include "tests/antitrack/AntiTrackFixture.h"

#include <filesystem>

#include "common/ModulePath.h"
#include "common/RegKey.h"

namespace velamen::test {

void SetQword(HKEY root, const std::wstring& key, const std::wstring& name, ULONGLONG value) {
  RegKey opened;
  // An ASSERT in a helper returning void ends only the helper; the calling test goes on and is
  // marked failed.
  ASSERT_EQ(ERROR_SUCCESS, opened.Create(root, key, KEY_ALL_ACCESS));
  ASSERT_EQ(ERROR_SUCCESS, opened.WriteQword(name, value));
}

void SetDword(HKEY root, const std::wstring& key, const std::wstring& name, DWORD value) {
  RegKey opened;
  ASSERT_EQ(ERROR_SUCCESS, opened.Create(root, key, KEY_ALL_ACCESS));
  ASSERT_EQ(ERROR_SUCCESS, opened.WriteDword(name, value));
}

void SetString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& value) {
  RegKey opened;
  ASSERT_EQ(ERROR_SUCCESS, opened.Create(root, key, KEY_ALL_ACCESS));
  ASSERT_EQ(ERROR_SUCCESS, opened.WriteString(name, value));
}

std::optional<ULONGLONG> ReadQword(HKEY root, const std::wstring& key, const std::wstring& name) {
  RegKey opened;
  ULONGLONG value = 0;
  if (opened.Open(root, key, KEY_READ) != ERROR_SUCCESS || opened.ReadQword(name, &value) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::wstring> ReadString(HKEY root, const std::wstring& key, const std::wstring& name) {
  RegKey opened;
  std::wstring value;
  if (opened.Open(root, key, KEY_READ) != ERROR_SUCCESS || opened.ReadString(name, &value) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

bool KeyExists(HKEY root, const std::wstring& key) {
  RegKey opened;
  return opened.Open(root, key, KEY_READ) == ERROR_SUCCESS;
}

ScopedModule LoadPlainLibrary(const std::wstring& path) {
  return ScopedModule(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

std::wstring TestProgramFolder() {
  // The folder of ModuleFilePath(); helper programs such as StateChangeListener.exe are looked for
  // there.
  return std::filesystem::path(ModuleFilePath()).parent_path().wstring();
}

AntiTrackMangerDeps AntiTrackTest::ScratchDeps(std::wstring suiteFolder) {
  AntiTrackMangerDeps deps;
  deps.userFolders = {Local(), Roaming()};
  deps.programFiles = ProgramFiles();
  deps.osMajorVersion = 10;
  deps.suiteFolder = suiteFolder.empty() ? folder_.Child(L"Suite") : std::move(suiteFolder);
  deps.clock = [] { return kTestNow; };
  // The launcher and tracer capture this, so the returned deps must not be used after the fixture
  // is gone.
  deps.launch = [this](const std::wstring& program, const std::wstring& arguments) {
    launched_.emplace_back(program, arguments);
    return launchResult_;
  };
  deps.loadLibrary = &LoadPlainLibrary;
  deps.trace = [this](const std::wstring& line) { traces_.push_back(line); };
  return deps;
}

std::wstring AntiTrackTest::MakeFile(const std::wstring& relative, const std::string& bytes) {
  folder_.WriteFile(relative, bytes);
  return folder_.Child(relative);
}

std::wstring AntiTrackTest::CopyHelper(const std::wstring& program, const std::wstring& relative) {
  const std::filesystem::path target = folder_.path() / relative;
  std::filesystem::create_directories(target.parent_path());
  // overwrite_existing lets a test copy a helper to the same place more than once.
  std::filesystem::copy_file(std::filesystem::path(TestProgramFolder()) / program, target,
                             std::filesystem::copy_options::overwrite_existing);
  return target.wstring();
}

}  // namespace velamen::test
