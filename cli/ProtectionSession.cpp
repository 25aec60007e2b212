/*
 * Reads and switches protections through two stores. Data-protection kinds go through
 * DataProtectionStates, the others through ProtectionStateService, and each browser's
 * anti-tracking state is read as well. Every line starts as unsupported and becomes on or off only
 * when its store gives a clear answer. SwitchProtection reads the line again after switching, so
 * it reports what the store now holds rather than what was asked.
 */
#include "cli/ProtectionSession.h"

#include "antitrack/AntiTrackManger.h"
#include "antitrack/BrowserRows.h"
#include "fileprotect/DataProtectionStates.h"
#include "guard/ProtectionKind.h"
#include "guard/ProtectionStateService.h"

namespace velamen {
namespace {

// A data kind that is hidden or unsupported stays unsupported. A guard kind whose raw state is
// neither on nor off also stays unsupported.
ProtectionLine ReadLine(const ProtectionKindName& kind) {
  ProtectionLine line;
  line.kind = kind.name;
  line.name = kind.title;
  if (kind.owner == ProtectionOwner::kDataProtection) {
    DataProtectionStates& states = DataProtectionStates::Instance();
    const auto dataKind = static_cast<DataProtectKind>(kind.kind);
    if (!states.IsShown(dataKind) || !states.IsSupported(dataKind)) return line;
    line.state = states.IsOn(dataKind) ? ProtectionState::kOn : ProtectionState::kOff;
    return line;
  }
  ProtectionStateService& service = ProtectionStateService::Instance();
  service.EnsureFireWallState();
  const int state = service.RawState(kind.kind);
  if (state == kProtectionOn) line.state = ProtectionState::kOn;
  else if (state == kProtectionOff) line.state = ProtectionState::kOff;
  return line;
}

}  // namespace

StatusReport ReadProtectionStatus() {
  StatusReport report;
  for (const ProtectionKindName& kind : ProtectionKindNames()) report.protections.push_back(ReadLine(kind));
  BrowserStateMap states;
  AntiTrackManger::Instance().CollectBrowserStates(&states);
  // A browser that was not found keeps the unsupported state. Every browser row has the kind
  // browser.
  for (const BrowserRow& row : BuildBrowserRows(states)) {
    ProtectionLine line;
    line.kind = L"browser";
    line.name = row.name;
    if (row.found) line.state = row.enabled ? ProtectionState::kOn : ProtectionState::kOff;
    report.browsers.push_back(std::move(line));
  }
  return report;
}

// An unsupported kind fails before any switch. A kind already in the requested state returns true
// without any change.
bool SwitchProtection(const ProtectionKindName& kind, bool on, ProtectionLine& line) {
  line = ReadLine(kind);
  if (line.state == ProtectionState::kUnsupported) return false;
  if ((line.state == ProtectionState::kOn) == on) return true;
  if (kind.owner == ProtectionOwner::kDataProtection) {
    DataProtectionStates& states = DataProtectionStates::Instance();
    // As the page: switching on needs the file-privacy components.
    if (on && kind.kind != kWebAntiTrack && !states.IsFilePrivacyAvailable()) return false;
    states.Switch(static_cast<DataProtectKind>(kind.kind), on);
  } else {
    ProtectionStateService::Instance().Switch(kind.kind, on);
  }
  line = ReadLine(kind);
  // Example: if camera is switched on but still reads off afterwards, the result is false and the
  // line carries off for the message.
  return (line.state == ProtectionState::kOn) == on;
}

}  // namespace velamen
