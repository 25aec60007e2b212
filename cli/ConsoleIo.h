#pragma once
// The process's standard streams: UTF-16 through the console when a stream is
// one, so that Chinese shows whatever the console's code page, UTF-8 bytes to
// pipes and files.

#include <windows.h>

#include <string>

namespace velamen {

bool IsConsoleHandle(HANDLE handle);

// `utf8` is written as it is to a pipe or file.
void WriteStandard(DWORD which, const std::string& utf8);

// Shows the question on stderr and reads one line from the console; true
// for an answer starting with y or Y.
bool AskOnConsole(const std::wstring& question);

}  // namespace velamen
