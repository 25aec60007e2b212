#pragma once
// The verdict of the suite catalog beside this library on one file.

#include <string>

namespace velamen::netbase {

// False when the file cannot be read; the verdict is then kVerdictNone.
bool VerifyAgainstCatalog(const std::wstring& path, int* verdict);

}  // namespace velamen::netbase
