#pragma once
// Finding an installed browser's executable and folder in the registry
// places browsers and their installers write to. Every miss just leaves the
// answer empty (or false); the lookups write trace lines to the sink.

#include <string>

#include "antitrack/BrowserTable.h"
#include "antitrack/TraceSink.h"

namespace velamen {

// Discovery's search for a row: App Paths under the user, the machine and
// the machine's 32-bit view, each followed by the Uninstall entries when the
// row has an uninstall name; Internet Explorer falls back to its folder under
// `programFiles`. Fills both paths when found, empties both otherwise.
void FindBrowserPaths(const BrowserDef& row, const std::wstring& programFiles, BrowserInfo* info);

// The App Paths executable of `name` (the machine's entry first, then the
// user's), when it exists.
bool AppPathsExecutable(const std::wstring& name, const TraceSink& trace, std::wstring* path);
bool FirefoxExecutable(const TraceSink& trace, std::wstring* path);
// The folder Opera's launcher lies in.
bool OperaFolder(std::wstring* folder);
bool YandexExecutable(std::wstring* path);

// The installed package of the store edition of Edge.
bool GetMicrosoftEdgePackageFullName(const TraceSink& trace, std::wstring* fullName);
bool GetMicrosoftEdgeInstallPath(const TraceSink& trace, std::wstring* path);

bool PathExists(const std::wstring& path);

}  // namespace velamen
