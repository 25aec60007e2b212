/*
 * Writes to and reads from the standard handles, using the console API when a handle is a console
 * and raw bytes otherwise.
 */
#include "cli/ConsoleIo.h"

#include "common/Utf8Text.h"

namespace velamen {

// GetConsoleMode succeeds only on console handles, so a pipe or a file gives false.
bool IsConsoleHandle(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

void WriteStandard(DWORD which, const std::string& utf8) {
  const HANDLE handle = ::GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || utf8.empty()) return;
  if (IsConsoleHandle(handle)) {
    // The UTF-8 text is converted back to UTF-16 because WriteConsoleW takes wide characters.
    const std::wstring text = WideFromUtf8(utf8);
    DWORD written = 0;
    ::WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  // WriteFile may write fewer bytes than asked, so the loop resumes from the offset. An error or a
  // zero-byte write ends it and drops the rest.
  size_t offset = 0;
  while (offset < utf8.size()) {
    DWORD written = 0;
    if (!::WriteFile(handle, utf8.data() + offset, static_cast<DWORD>(utf8.size() - offset), &written, nullptr) ||
        written == 0) {
      return;
    }
    offset += written;
  }
}

bool AskOnConsole(const std::wstring& question) {
  WriteStandard(STD_ERROR_HANDLE, Utf8FromWide(question));
  wchar_t answer[64] = {};
  DWORD read = 0;
  // One slot is held back so the buffer stays terminated. A failed read and an empty answer both
  // count as no.
  if (!::ReadConsoleW(::GetStdHandle(STD_INPUT_HANDLE), answer, ARRAYSIZE(answer) - 1, &read, nullptr)) return false;
  return read > 0 && (answer[0] == L'y' || answer[0] == L'Y');
}

}  // namespace velamen
