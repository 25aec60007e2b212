#pragma once
// Draws a laid-out element tree through the render interface: backgrounds,
// texts with markup, images with their hover/pressed/disabled states, the
// built-in look of every kind, and custom controls.

#include "suite/skinhost/Element.h"
#include "suite/skinhost/Renderer.h"
#include "suite/skinhost/ResourceStore.h"

namespace velamen::skinhost {

// focus: the element whose edit window has the keyboard focus, or null.
void PaintTree(Element& top, Renderer& renderer, const ResourceStore& resources, const Element* focus);

// Draws an image stretched into dest, honouring its nine-slice grid.
void DrawSkinImage(Renderer& renderer, const SkinImage& image, const RECT& source, const RECT& dest, BYTE alpha);

}  // namespace velamen::skinhost
