// A child process for the suite stand-in tests.
//   SuiteTestChild exit <code>         ends with that exit code
//   SuiteTestChild crash <reporter>    loads the crash reporter, initialises
//                                      it and dereferences a null pointer

#include <windows.h>

#include <cwchar>
#include <cwctype>

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wcscmp(argv[1], L"exit") == 0) return static_cast<int>(std::wcstol(argv[2], nullptr, 10));
  if (argc == 3 && std::wcscmp(argv[1], L"crash") == 0) {
    HMODULE reporter = ::LoadLibraryW(argv[2]);
    if (reporter == nullptr) return 2;
    auto initialize = reinterpret_cast<BOOL(__stdcall*)()>(
        reinterpret_cast<void*>(::GetProcAddress(reporter, "Initialize")));
    if (initialize == nullptr || !initialize()) return 3;
    volatile int* nothing = nullptr;
    *nothing = 1;
    return 4;
  }
  return 1;
}
