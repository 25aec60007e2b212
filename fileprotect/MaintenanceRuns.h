#pragma once
// The runs without a window: uninstall clean-up, registering the built-in
// file-protection rules and switching file protection.

#include <string>

#include "fileprotect/FilePrivacyControl.h"

namespace velamen {

enum class MaintenanceSwitch { kNone, kUninstall, kAddInternalRule };

// The maintenance switch the raw command-line text holds anywhere, in any
// case; "/Uninstall" wins over "/AddInternalRule".
MaintenanceSwitch FindMaintenanceSwitch(const wchar_t* rawCommandLine);

void RunUninstall(FilePrivacyControl& engine);
void RunAddInternalRules(FilePrivacyControl& engine);
// `value` as given to the "openfileprotect" switch: 0 (or empty) switches
// protection off, a positive value on, a negative one does nothing.
void RunFileProtectionSwitch(const std::wstring& value, FilePrivacyControl& engine);

}  // namespace velamen
