#pragma once
// The anti-tracking settings shared with the suite through the registry: the
// browsers the cloud allows, the browsers switched on, and the trusted sites
// that are never blocked. Nothing is cached: every call reads or writes the
// registry, and changes are announced to the desktop (StateChangeMessage.h).
//
// Threads: any. No lock is taken; each call is one short read-modify-write of
// one value and the last writer wins.

#include <windows.h>

#include <string>
#include <vector>

#include "antitrack/BrowserTypes.h"

namespace velamen {

class AntiTrackConfig {
 public:
  // The process's store, for the running system's version.
  static AntiTrackConfig& Instance();

  // `osMajorVersion`: protection needs Windows 6 or later.
  explicit AntiTrackConfig(DWORD osMajorVersion) : osMajorVersion_(osMajorVersion) {}

  // True when the cloud allows any browser of `mask`.
  bool IsCloudEnabled(BrowserBit mask) const;
  // The cloud allows some browser and some browser is switched on.
  bool IsProtectionOn() const;

  // The browsers switched on ("AntiTrack_state", default none).
  std::uint64_t GetState() const;
  // Switches the browsers of `mask` on or off. Firefox stays off while the
  // Firefox gate is closed. True when the value was written; the change is
  // announced either way.
  bool SetState(BrowserBit mask, bool enable) const;

  // The Firefox gate ("Privacy_Page_State"): another suite component opens
  // it; this program only reads it and closes it again.
  bool IsFirefoxGateOpen() const;
  void CloseFirefoxGate() const;

  // Stores the cloud's answer; announces nothing.
  bool SetCloudFlag(std::uint64_t mask) const;

  // Sorted byte-wise, each once. Names that are not Base64 are left out
  // (and left in place).
  std::vector<std::string> GetTrustedSites() const;
  void AddTrustedSites(const std::vector<std::string>& sites) const;
  void RemoveTrustedSites(const std::vector<std::string>& sites) const;

  void BroadcastStateChange(LPARAM code) const;

 private:
  DWORD osMajorVersion_;
};

}  // namespace velamen
