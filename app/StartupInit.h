#pragma once

#include <string>

#include "app/StartupBackground.h"

namespace velamen {

// Loads the display driver on this thread before the background thread may
// need it. Under Wine the driver loads on its first use, and comctl32's
// initialisation needs it: comctl32 loads on the background thread with the
// UI host's libraries, and were this thread loading the driver meanwhile,
// each would wait for the other (the loader's lock against the driver's).
// Nothing to do where the driver is loaded already (Windows; Wine after
// CoInitialize, as measured here), but that is not relied on.
void LoadDisplayDriver();

// Connects this thread to the display. Under Wine's X11 driver the first
// call on a thread that asks the display server something opens that
// thread's own display connection and input method, about 15 to 25 ms; made
// while the background thread judges and loads the UI host's libraries, it
// no longer delays the main window's creation. Costs next to nothing on
// Windows.
void ConnectThreadToDisplay();

// The interactive run's start-up after the background services: single
// instance, tray process, DPI awareness, UI host and resource manager. Once
// this is the one instance, the protection plug-ins the first page reads are
// loaded on `background`, and the tray is launched on `afterFirstPaint`.
// False ends the run (another instance has the front now, or the skin cannot
// be prepared).
bool StartupInit(const std::wstring& suiteFolder, StartupBackground& background,
                 StartupBackground& afterFirstPaint);

}  // namespace velamen
