#pragma once
// GDI fonts by FontSpec, created once and kept for the process. The face is
// the first name of the list that is installed; when none is, the first
// name is asked for and GDI's font mapping (font substitutes) decides.

#include <windows.h>

#include <string>

#include "suite/skinhost/Renderer.h"

namespace velamen::skinhost {

HFONT FontFor(const FontSpec& font);  // owned by the cache
std::wstring ResolveFace(const std::wstring& fontList);

}  // namespace velamen::skinhost
