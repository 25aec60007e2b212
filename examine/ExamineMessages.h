#pragma once
// What the examination manager reports to its page's notify window. Begin
// messages are sent: the worker waits while the page handles them. All
// others are posted.

#include <windows.h>

#include "common/MsgNotifyWindow.h"

namespace velamen {

// wParam item id, lParam scan ordinal (1-based).
inline constexpr UINT WM_EXAM_SCAN_ITEM_BEGIN = 0x09F0;
inline constexpr UINT WM_EXAM_SCAN_ITEM_END = 0x09F1;
// wParam the overall level (below), lParam the number of risky items.
inline constexpr UINT WM_EXAM_SCAN_DONE = 0x09F2;
inline constexpr UINT WM_EXAM_SCAN_STOPPED = 0x09F3;
// wParam items now safe, lParam risky items when the run began.
inline constexpr UINT WM_EXAM_FIX_DONE = 0x09F8;
inline constexpr UINT WM_EXAM_FIX_STOPPED = 0x09F9;
// wParam item id, lParam fix ordinal (1-based; 1 for a single item).
inline constexpr UINT WM_EXAM_FIX_ITEM_BEGIN = 0x09FA;
inline constexpr UINT WM_EXAM_FIX_ITEM_END = 0x09FB;

// The overall level of a scan: the heaviest problem found, by the level of
// the items that found one.
inline constexpr int kOverallNoProblem = 0;
inline constexpr int kOverallImportant = 1;
inline constexpr int kOverallOptionalOnly = 2;

static_assert(WM_EXAM_SCAN_ITEM_BEGIN == kNotifyFirstMessage && WM_EXAM_FIX_ITEM_END == kNotifyLastMessage,
              "the notify window forwards exactly the manager's range");

}  // namespace velamen
