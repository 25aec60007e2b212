#pragma once

#include <string>

namespace velamen {

// Declares the process DPI aware, but only when the UI host can draw at the
// system's DPI (its engine exports "set_dpi_flag"), and tells the host so.
void InitDpiAwareness(const std::wstring& suiteFolder);

}  // namespace velamen
