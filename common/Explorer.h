#pragma once
// Opening an Explorer window with a file selected.

#include <string>
#include <string_view>

namespace velamen {

// The parameters that make Explorer select `path`: ` /select, "<path>"`.
std::wstring ExplorerSelectParameters(std::wstring_view path);

// Starts the Windows folder's explorer.exe with `path` selected, with file
// system redirection off so that a 32-bit caller can show files in the
// native System32. Answers whether Explorer could be started.
bool SelectInExplorer(const std::wstring& path);

}  // namespace velamen
