#pragma once
// Idle-time protection is not a protection of its own: it counts as on while
// account, file or network protection is on, and switching it switches all
// three. The privacy-check item and the page's switch share this test.
//
// Threads: the privacy-check worker scans and fixes through it while the
// page is busy only with that run; the page's switch uses it between runs.

#include <memory>

namespace velamen {

class FilePrivacyEngine;
class ProtectionStateService;

class IIdleProtection {
 public:
  virtual ~IIdleProtection() = default;
  // Account protection, else file protection, else network protection: the
  // first that answers on decides. A missing component answers off.
  virtual bool IsOn() = 0;
  // Switches the three protections; true when at least one component was
  // there to be switched (nothing happens on a machine without them).
  virtual bool Switch(bool on) = 0;
};

// Over the file-privacy plug-in (entries 31, 21, 30, 20) and the
// firewall-state object (operations 26, 32). Neither is owned.
class IdleProtection final : public IIdleProtection {
 public:
  IdleProtection(FilePrivacyEngine& filePrivacy, ProtectionStateService& protectionStates)
      : filePrivacy_(filePrivacy), protectionStates_(protectionStates) {}

  bool IsOn() override;
  bool Switch(bool on) override;

 private:
  FilePrivacyEngine& filePrivacy_;
  ProtectionStateService& protectionStates_;
};

// The machine's: over the process's engine and state service.
std::unique_ptr<IIdleProtection> SystemIdleProtection();

}  // namespace velamen
