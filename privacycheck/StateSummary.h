#pragma once
// The one-line summary of the protection states the privacy check reports
// when its page is built: "tracing:%d|pw:%d|filep:%d|hack:%d|cam:%d|net:%d".
// Mind the senses: tracing, pw and filep are non-zero when on; hack, cam and
// net are raw protection states, 0 when on, 1 off, -1 not supported.

#include <optional>
#include <string>

namespace velamen {

class AntiTrackConfig;
class FilePrivacyEngine;
class ProtectionStateService;

struct IntrusionStates {
  int hack = 0;
  int cam = 0;
  int net = 0;
};

struct ProtectionSummary {
  int tracing = 0;
  int pw = 0;
  int filep = 0;
  // Nothing when the protection state service could not be had: the three
  // are then written as 0.
  std::optional<IntrusionStates> intrusion;
};

std::wstring FormatStateSummary(const ProtectionSummary& summary);

// Reads the states as they are now. The file-privacy plug-in is asked only
// when it is loaded already (pw and filep are 0 otherwise); `service` may be
// null.
ProtectionSummary ReadProtectionSummary(const AntiTrackConfig& antiTrack, FilePrivacyEngine& filePrivacy,
                                        ProtectionStateService* service);

}  // namespace velamen
