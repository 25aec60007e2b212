#pragma once
// The suite libraries the anti-tracking install step calls into: the
// utility library's process-creation entry and the extension library's
// repair entry. Both are loaded through the caller's loader (the trusted
// loading of the suite), freed again after the call.

#include <string>

#include "suitelink/LibraryLoader.h"

namespace velamen {

// Starts `executable` with `arguments` as the interactive user through the
// suite's utility library ("Dureviv.dll" in the suite folder). False when the
// library or its entry is missing, or the start failed.
bool LaunchAsUser(const LibraryLoader& load, const std::wstring& suiteFolder, const std::wstring& executable,
                  const std::wstring& arguments);

// Asks the suite's extension library to repair the Chromium extension's
// host registration. False when the library or its entry is missing, or the
// repair reported failure.
bool RepairChromePlugin(const LibraryLoader& load, const std::wstring& suiteFolder);

}  // namespace velamen
