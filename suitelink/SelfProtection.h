#pragma once
// The suite's self-protection device, which knows whether the driver guards
// this process (and so the suite's files from tampering).

namespace velamen {

// True only when the device exists and reports this process protected.
bool IsProcessSelfProtected();

}  // namespace velamen
