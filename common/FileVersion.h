#pragma once
// The file version recorded in a program's or library's version resource.

#include <windows.h>

#include <string>

namespace velamen {

// Reads the fixed version block of `path`; false when the file has no
// readable version resource.
bool ReadFixedFileVersion(const wchar_t* path, VS_FIXEDFILEINFO* info);

// The file version of `path` as "major.minor.build.revision"; a null path
// means this process's program file. "0.0.0.0" when it cannot be read.
std::wstring GetFileVersionText(const wchar_t* path);

}  // namespace velamen
