/*
 * Reads, counts and switches the page's three protections. Web anti-tracking goes to the
 * anti-tracking configuration and log, and the other two go to the file-privacy engine. Each
 * plug-in call is preceded by PluginReady, which loads the plug-in on first need, so the first
 * read of account or file protection can load it. The single instance is built on first use from
 * the process's stores and the OS version.
 */
#include "fileprotect/DataProtectionStates.h"

#include "antitrack/AntiTrackLogView.h"
#include "common/OsVersion.h"

namespace velamen {

DataProtectionStates& DataProtectionStates::Instance() {
  static DataProtectionStates states(
      AntiTrackConfig::Instance(), [] { return AntiTrackLogRead::Instance().LoadLog(); },
      FilePrivacyEngine::Instance(), DataProtectionPlatform{GetOsVersion().dwMajorVersion, IsVersion5_2()});
  return states;
}

DataProtectionStates::DataProtectionStates(const AntiTrackConfig& config,
                                           std::function<const AntiTrackLogRead::DayTable*()> loadLog,
                                           FilePrivacyEngine& engine, DataProtectionPlatform platform)
    : config_(config), loadLog_(std::move(loadLog)), engine_(engine), platform_(platform) {}

bool DataProtectionStates::IsSupported(DataProtectKind kind) const {
  if (kind == kWebAntiTrack) return platform_.osMajorVersion >= 6;
  if (kind == kFileProtect) return !platform_.version5_2;
  return true;
}

bool DataProtectionStates::IsOn(DataProtectKind kind) {
  switch (kind) {
    case kWebAntiTrack:
      return config_.IsProtectionOn();
    case kAccountProtect:
      // Loads the plug-in first; before a successful load the engine's entries are unset and would
      // only ever read off.
      return PluginReady() && engine_.IsAccountProtectionOn();
    case kFileProtect:
      return PluginReady() && engine_.IsFileProtectionOn();
  }
  return false;
}

std::uint64_t DataProtectionStates::Count(DataProtectKind kind) {
  switch (kind) {
    case kWebAntiTrack:
      // An empty loader passes null to the log total.
      return TotalBlockedTrackers(loadLog_ ? loadLog_() : nullptr);
    case kAccountProtect:
      return PluginReady() ? engine_.AccountProtectionCount() : 0;
    case kFileProtect:
      return PluginReady() ? engine_.FileProtectionCount() : 0;
  }
  return 0;
}

void DataProtectionStates::Switch(DataProtectKind kind, bool on) {
  // Refuses web anti-tracking below Windows 6 and file protection on version 5.2, whatever the
  // plug-in offers.
  if (!IsSupported(kind)) return;
  switch (kind) {
    case kWebAntiTrack:
      config_.SetState(kAllBrowsers, on);
      return;
    case kAccountProtect:
      if (PluginReady()) engine_.SetAccountProtection(on);
      return;
    case kFileProtect:
      if (PluginReady()) engine_.SetFileProtection(on);
      return;
  }
}

int DataProtectionStates::OnCount() {
  int on = 0;
  for (const DataProtectRow& row : DataProtectRows()) {
    if (IsShown(row.kind) && IsOn(row.kind)) ++on;
  }
  return on;
}

int DataProtectionStates::ShownCount() const {
  int shown = 0;
  for (const DataProtectRow& row : DataProtectRows()) {
    if (IsShown(row.kind)) ++shown;
  }
  return shown;
}

void DataProtectionStates::OpenAll() {
  // Only web anti-tracking is gated on being shown; account and file protection rely on Switch's
  // support check. Each protection is switched only when it reads off.
  if (IsShown(kWebAntiTrack) && !IsOn(kWebAntiTrack)) Switch(kWebAntiTrack, true);
  if (!IsOn(kAccountProtect)) Switch(kAccountProtect, true);
  if (!IsOn(kFileProtect)) Switch(kFileProtect, true);
}

}  // namespace velamen
