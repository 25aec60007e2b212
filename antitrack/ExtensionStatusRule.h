#pragma once
// Whether a found browser is ready for anti-tracking: its extension present
// and recent enough, or, for browsers that need none, the browser itself
// recent enough.

#include <string>

#include "antitrack/BrowserTable.h"
#include "antitrack/TraceSink.h"

namespace velamen {

// `info` is the found browser's (its executable is read for Internet
// Explorer's version). `addonId`: the Firefox add-on's identifier, which
// names its package in a profile.
ExtensionStatus DecideExtensionStatus(const BrowserDef& row, const BrowserInfo& info, const std::wstring& addonId,
                                      const TraceSink& trace);

}  // namespace velamen
