#pragma once
// Units to pixels. Off (1:1) until the program declares the process DPI
// aware through "set_dpi_flag"; then lengths scale by the screen's DPI / 96.

namespace velamen::skinhost {

void SetScaleDpi(int dpi);  // 96 = no scaling
int ScaleDpi();
int ScaleUnits(int units);
int UnscalePixels(int pixels);

}  // namespace velamen::skinhost
