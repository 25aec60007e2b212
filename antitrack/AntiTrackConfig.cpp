/*
 * Reads and writes the anti-tracking values. The cloud flag is per user (HKEY_CURRENT_USER); the
 * browser state and the Firefox gate are machine-wide (HKEY_LOCAL_MACHINE). Trusted sites are
 * value names under a per-user key, and each name is built from its site by TrustedSiteValueName.
 * SetState, AddTrustedSites and RemoveTrustedSites end by broadcasting a change code; SetCloudFlag
 * and CloseFirefoxGate write without announcing.
 */
#include "antitrack/AntiTrackConfig.h"

#include "antitrack/StateChangeMessage.h"
#include "antitrack/TrustedSiteNames.h"
#include "common/RegKey.h"
#include "common/RegistryValues.h"
#include "suite/wardproxy/AntiTrackKeys.h"

namespace velamen {
bool AntiTrackConfig::IsCloudEnabled(BrowserBit mask) const {
  return (ReadRegistryQword(HKEY_CURRENT_USER, kAntiTrackKey, kCloudFlagValue, kCloudFlagDefault) & mask) != 0;
}

bool AntiTrackConfig::IsProtectionOn() const {
  if (osMajorVersion_ < 6 || !IsCloudEnabled(kAllBrowsers)) return false;
  // Only the low eight bits count, matching the bits 1<<0 to 1<<7 the manager walks. For example,
  // a state of 0x100 alone reads as off.
  return (GetState() & 0xFF) != 0;
}

std::uint64_t AntiTrackConfig::GetState() const {
  return ReadRegistryQword(HKEY_LOCAL_MACHINE, kAntiTrackKey, kStateValue, 0);
}

bool AntiTrackConfig::IsFirefoxGateOpen() const {
  return ReadRegistryQword(HKEY_LOCAL_MACHINE, kAntiTrackKey, kFirefoxGateValue, 0) != 0;
}

void AntiTrackConfig::CloseFirefoxGate() const {
  (void)WriteRegistryQword(HKEY_LOCAL_MACHINE, kAntiTrackKey, kFirefoxGateValue, 0);
}

bool AntiTrackConfig::SetCloudFlag(std::uint64_t mask) const {
  return WriteRegistryQword(HKEY_CURRENT_USER, kAntiTrackKey, kCloudFlagValue, mask);
}

bool AntiTrackConfig::SetState(BrowserBit mask, bool enable) const {
  std::uint64_t state = 0;
  if (mask == kAllBrowsers) {
    // Everything on or off: the old value does not matter.
    state = enable ? kAllBrowsers : 0;
  } else {
    const std::uint64_t old = GetState();
    // Example: old 0b0101 with mask 0b0010 switched on gives 0b0111; with mask 0b0100 switched off
    // it gives 0b0001.
    state = enable ? (old | mask) : (old & ~mask);
  }
  // This runs after both branches, so even an all-on request leaves kFirefox clear while the gate
  // is closed.
  if (!IsFirefoxGateOpen()) state &= ~kFirefox;
  const bool written = WriteRegistryQword(HKEY_LOCAL_MACHINE, kAntiTrackKey, kStateValue, state);
  BroadcastStateChange(kStateChanged);
  return written;
}

std::vector<std::string> AntiTrackConfig::GetTrustedSites() const {
  RegKey key;
  if (key.Open(HKEY_CURRENT_USER, kTrustedSitesKey, KEY_READ) != ERROR_SUCCESS) return {};
  // Value names of any length are listed: a long site's name (its Base64
  // carries line breaks) must not end the listing early and hide the sites
  // enumerated after it.
  std::vector<std::string> sites;
  for (const std::wstring& name : key.ValueNames()) {
    if (auto site = TrustedSiteFromValueName(name)) sites.push_back(std::move(*site));
  }
  // The decoded sites are sorted and duplicates dropped, so each site appears once whatever the
  // order of the value names.
  SortUniqueSites(&sites);
  return sites;
}

void AntiTrackConfig::AddTrustedSites(const std::vector<std::string>& sites) const {
  for (const std::string& site : sites) {
    const std::wstring name = TrustedSiteValueName(site);
    // A site that yields no value name is skipped; the change is still broadcast once after the
    // loop.
    if (name.empty()) continue;
    RegKey key;
    // The key is created if missing and opened again for each site. The site lives in the value's
    // name, and the value itself is an empty string.
    if (key.Create(HKEY_CURRENT_USER, kTrustedSitesKey, KEY_ALL_ACCESS) == ERROR_SUCCESS) {
      (void)key.WriteString(name, L"");
    }
  }
  BroadcastStateChange(kTrustedSitesChanged);
}

void AntiTrackConfig::RemoveTrustedSites(const std::vector<std::string>& sites) const {
  for (const std::string& site : sites) {
    const std::wstring name = TrustedSiteValueName(site);
    if (name.empty()) continue;
    RegKey key;
    if (key.Open(HKEY_CURRENT_USER, kTrustedSitesKey, KEY_ALL_ACCESS) == ERROR_SUCCESS) key.DeleteValue(name);
  }
  BroadcastStateChange(kTrustedSitesChanged);
}

void AntiTrackConfig::BroadcastStateChange(LPARAM code) const { PostStateChange(code); }

}  // namespace velamen
