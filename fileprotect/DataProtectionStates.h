#pragma once
// The three protections of the data-protection page, each read and switched
// where it lives: web anti-tracking in the anti-tracking store and log,
// account and file protection in the file-privacy plug-in. A protection
// whose component is missing reads as off with count 0 and switches nothing.
//
// Threads: the UI thread.

#include <windows.h>

#include <cstdint>
#include <functional>

#include "antitrack/AntiTrackConfig.h"
#include "antitrack/AntiTrackLogRead.h"
#include "fileprotect/DataProtectionRules.h"
#include "fileprotect/FilePrivacyEngine.h"

namespace velamen {

struct DataProtectionPlatform {
  DWORD osMajorVersion = 0;
  bool version5_2 = false;  // no file protection there
};

class DataProtectionStates {
 public:
  // The process's stores, log reader and file-privacy engine, on this system.
  static DataProtectionStates& Instance();

  // Every reference outlives the states. `loadLog` is AntiTrackLogRead::LoadLog.
  DataProtectionStates(const AntiTrackConfig& config, std::function<const AntiTrackLogRead::DayTable*()> loadLog,
                       FilePrivacyEngine& engine, DataProtectionPlatform platform);

  const DataProtectionPlatform& platform() const { return platform_; }
  bool IsShown(DataProtectKind kind) const { return IsDataProtectKindShown(kind, platform_.osMajorVersion); }
  // Whether switching the protection is possible on this system at all.
  bool IsSupported(DataProtectKind kind) const;

  bool IsOn(DataProtectKind kind);
  std::uint64_t Count(DataProtectKind kind);
  void Switch(DataProtectKind kind, bool on);
  // The file-privacy components are all present.
  bool IsFilePrivacyAvailable() { return engine_.IsAvailable(); }

  // How many of the shown protections are on, and how many are shown.
  int OnCount();
  int ShownCount() const;

  // Switches on whatever is off; never switches anything off.
  void OpenAll();

 private:
  // Loads the plug-in on first need; false when it cannot be.
  bool PluginReady() { return engine_.Load(); }

  const AntiTrackConfig& config_;
  std::function<const AntiTrackLogRead::DayTable*()> loadLog_;
  FilePrivacyEngine& engine_;
  DataProtectionPlatform platform_;
};

}  // namespace velamen
