#include "tests/support/ScratchFolder.h"

#include <windows.h>

#include <atomic>
#include <fstream>
#include <stdexcept>

namespace velamen::test {

// The serial is shared by all instances and atomic, so each folder gets a distinct name such as
// velamen-test-1234-0.
ScratchFolder::ScratchFolder() {
  static std::atomic<unsigned> serial{0};
  wchar_t temp[MAX_PATH + 1] = {};
  ::GetTempPathW(MAX_PATH + 1, temp);
  path_ = std::filesystem::path(temp) / (L"velamen-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                         std::to_wstring(serial++));
  // Clears anything left under the same name by an earlier process that had this process ID.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The error_code form keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::WriteFile(const std::wstring& relative, const std::string& bytes) const {
  const std::filesystem::path file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // An existing file is truncated; a failed create or write throws instead of leaving a silent
  // partial file.
  if (!out) throw std::runtime_error("cannot write test file");
}

}  // namespace velamen::test
