#pragma once
// Real X input for desktop tests: the pointer is moved and the button
// pressed by xdotool on the test's own display, so a click goes through
// every layer a person's click goes through.

#include <windows.h>

namespace velamen::test {

// Moves the pointer to the screen point, waits (pumping this thread's
// messages) until the window system reports it there, as a person's pointer
// arrives before the press, then presses and releases the left button. False
// when xdotool could not be started or the pointer never arrived.
bool RealClickAt(POINT point);

// The middle of a screen rectangle.
inline POINT CentreOf(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

}  // namespace velamen::test
