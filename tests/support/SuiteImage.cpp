#include "tests/support/SuiteImage.h"

#include <windows.h>

namespace velamen::test {

// Reads VELAMEN_IMAGE; unset, empty or longer than the buffer all yield an empty path.
std::wstring SuiteImageFolder() {
  wchar_t buffer[MAX_PATH * 2] = {};
  const DWORD length = ::GetEnvironmentVariableW(L"VELAMEN_IMAGE", buffer, MAX_PATH * 2);
  if (length == 0 || length >= MAX_PATH * 2) return {};
  return std::wstring(buffer, length);
}

}  // namespace velamen::test
