/*
 * Unpacks a notify-window message and calls the handler's matching method; both words are narrowed
 * to int, the first carrying an item id or a count and the second an ordinal or a count.
 */
#include "examine/ExamineReportHandler.h"

#include "examine/ExamineMessages.h"

namespace velamen {

void DispatchExamineReport(ExamineReportHandler& handler, UINT message, WPARAM wParam, LPARAM lParam) {
  const int first = static_cast<int>(wParam);
  const int second = static_cast<int>(lParam);
  switch (message) {
    case WM_EXAM_SCAN_ITEM_BEGIN:
      handler.OnScanItemBegin(first, second);
      break;
    case WM_EXAM_SCAN_ITEM_END:
      handler.OnScanItemEnd(first);
      break;
    // A finished run and a stopped run reach the handler the same way.
    case WM_EXAM_SCAN_DONE:
    case WM_EXAM_SCAN_STOPPED:
      handler.OnScanOver();
      break;
    case WM_EXAM_FIX_ITEM_BEGIN:
      handler.OnFixItemBegin(first, second);
      break;
    case WM_EXAM_FIX_ITEM_END:
      handler.OnFixItemEnd(first);
      break;
    case WM_EXAM_FIX_DONE:
    case WM_EXAM_FIX_STOPPED:
      handler.OnFixOver(first, second);
      break;
    default:
      break;
  }
}

}  // namespace velamen
