// UninstallHeldFile.exe <suite folder>: the uninstall clean-up while another
// handle holds the suite's rule file open without letting it be deleted, as
// a scanner or an editor might. Exit code 0 when the file was left in place
// (to be deleted at the next restart), 1 otherwise.

#include <windows.h>

#include <filesystem>
#include <fstream>

#include "common/UniqueHandle.h"
#include "fileprotect/FilePrivacyEngine.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 1;
  const std::filesystem::path suite(argv[1]);
  const std::filesystem::path file = suite / L"sentinel" / L"CleanPrivacy.xml";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "<x/>";
  const velamen::ScopedHandle held(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                 nullptr, OPEN_EXISTING, 0, nullptr));
  if (!held) return 1;
  velamen::FilePrivacyEngine({suite.wstring(), {}, [](const std::wstring&) { return velamen::ScopedModule(); }})
      .Shutdown();
  return std::filesystem::exists(file) ? 0 : 1;
}
