#include "suite/skinhost/Dpi.h"

#include <windows.h>

namespace velamen::skinhost {

namespace {
int g_dpi = 96;  // UI thread state: set once at start-up
}

void SetScaleDpi(int dpi) { g_dpi = dpi >= 48 && dpi <= 960 ? dpi : 96; }
int ScaleDpi() { return g_dpi; }
int ScaleUnits(int units) { return g_dpi == 96 ? units : ::MulDiv(units, g_dpi, 96); }
int UnscalePixels(int pixels) { return g_dpi == 96 ? pixels : ::MulDiv(pixels, 96, g_dpi); }

}  // namespace velamen::skinhost
