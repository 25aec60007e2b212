// Gathers the summary's numbers from the components that hold them.

#include "antitrack/AntiTrackConfig.h"
#include "fileprotect/FilePrivacyEngine.h"
#include "guard/ProtectionStateService.h"
#include "privacycheck/StateSummary.h"

namespace velamen {

ProtectionSummary ReadProtectionSummary(const AntiTrackConfig& antiTrack, FilePrivacyEngine& filePrivacy,
                                        ProtectionStateService* service) {
  // Default construction leaves every field that the checks below skip at 0, and leaves intrusion
  // empty. FormatStateSummary writes an empty intrusion as three zeros.
  ProtectionSummary summary;
  summary.tracing = antiTrack.IsProtectionOn() ? 1 : 0;
  // The plug-in is asked only when it is already loaded; otherwise pw and filep stay 0, the same
  // value as off.
  if (filePrivacy.IsLoaded()) {
    summary.pw = filePrivacy.IsAccountProtectionOn() ? 1 : 0;
    summary.filep = filePrivacy.IsFileProtectionOn() ? 1 : 0;
  }
  if (service != nullptr) {
    // The raw states are stored as given, not mapped to on/off, so here 0 means on. The aggregate
    // fills hack, cam and net from the network, camera and LAN protections in that order.
    summary.intrusion = IntrusionStates{service->RawState(kNetworkProtection), service->RawState(kCameraProtection),
                                        service->RawState(kLanProtection)};
  }
  return summary;
}

}  // namespace velamen
