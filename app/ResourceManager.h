#pragma once
// The main resource manager: the skin's texts, images and layouts.

namespace velamen {

// Prepares the skin for the UI host bound by LoadUiHost. False ends the
// interactive run before any window exists.
bool InitResourceManager();

}  // namespace velamen
