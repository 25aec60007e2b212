/*
 * Reads and sets idle protection through the file-privacy engine and the firewall state held by
 * the protection-state service.
 */
#include "privacycheck/IdleProtection.h"

#include "fileprotect/FilePrivacyEngine.h"
#include "guard/ProtectionStateService.h"

namespace velamen {

bool IdleProtection::IsOn() {
  // Loading fails quietly where the plug-in is missing; its queries then answer off.
  filePrivacy_.Load();
  // Either file-privacy protection being on is enough; the firewall is asked only when both are
  // off.
  if (filePrivacy_.IsAccountProtectionOn() || filePrivacy_.IsFileProtectionOn()) return true;
  bastion::IFireWallState* fireWall = protectionStates_.OwnFireWallState();
  return fireWall != nullptr && fireWall->GetNetProtection() != 0;
}

bool IdleProtection::Switch(bool on) {
  // Both file-privacy setters run even if the first one fails. Success of either setter makes the
  // result true.
  bool switched = false;
  if (filePrivacy_.IsLoaded()) {
    switched = filePrivacy_.SetAccountProtection(on);
    switched = filePrivacy_.SetFileProtection(on) || switched;
  }
  if (bastion::IFireWallState* fireWall = protectionStates_.OwnFireWallState()) {
    // The firewall setter's result is not read; a firewall state being present counts as switched.
    fireWall->SetNetProtection(on ? 1 : 0);
    switched = true;
  }
  return switched;
}

std::unique_ptr<IIdleProtection> SystemIdleProtection() {
  return std::make_unique<IdleProtection>(FilePrivacyEngine::Instance(), ProtectionStateService::Instance());
}

}  // namespace velamen
