#pragma once
// The clipboard's content as a trace: listed when the clipboard holds
// anything, emptied by a clean only while it still holds what was listed.

#include "suite/scourer/Trace.h"

namespace velamen::scourer {

// False when the scan was stopped.
bool CollectClipboardTrace(ScanProgress& progress);

CleanOutcome EmptyClipboardTrace(const Trace& trace);

}  // namespace velamen::scourer
