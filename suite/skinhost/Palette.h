/*
 * Fixed colours that the painter uses where an element has no skin image or text style. Values are
 * 32-bit ARGB with alpha in the top byte, as WithAlpha reads them; entries whose top byte is below
 * 0xFF are translucent, blended over what is already drawn.
 */
#pragma once
// The built-in look used where the skin gives no image or text style.

#include "suite/skinhost/TextStyle.h"

namespace velamen::skinhost::palette {

inline constexpr Argb kAccent = 0xFF26AD5B;
inline constexpr Argb kAccentHover = 0xFF34BD69;
inline constexpr Argb kAccentPressed = 0xFF1E9A4E;
// Same value as kAccentPressed; selected tab labels use it.
inline constexpr Argb kAccentText = 0xFF1E9A4E;
inline constexpr Argb kText = 0xFF333333;
inline constexpr Argb kSecondaryText = 0xFF666666;
inline constexpr Argb kDisabledText = 0xFFB4B8B6;
inline constexpr Argb kLink = 0xFF006699;
inline constexpr Argb kWhite = 0xFFFFFFFF;
inline constexpr Argb kBorder = 0xFFD3DAD6;
inline constexpr Argb kSeparator = 0xFFEDF0EE;
inline constexpr Argb kHoverFill = 0xFFF2F7F4;
inline constexpr Argb kHeaderFill = 0xFFF7F9F8;
inline constexpr Argb kSecondaryHover = 0xFFF4F6F5;
inline constexpr Argb kSecondaryPressed = 0xFFE8ECEA;
inline constexpr Argb kSwitchOff = 0xFFC9CFCC;
inline constexpr Argb kDisabledFill = 0xFFE6E9E8;
inline constexpr Argb kCloseHover = 0xFFE5484D;
inline constexpr Argb kGlyphHover = 0x14000000;
inline constexpr Argb kShadow = 0x26000000;
inline constexpr Argb kScrollThumb = 0x38000000;
inline constexpr Argb kScrollThumbHover = 0x60000000;

}  // namespace velamen::skinhost::palette
