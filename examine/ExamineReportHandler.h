#pragma once
// A page's handling of the manager's reports (ExamineMessages.h), one call
// per kind; a stopped run ends as a finished one does.

#include <windows.h>

namespace velamen {

class ExamineReportHandler {
 public:
  virtual void OnScanItemBegin(int id, int ordinal) = 0;
  virtual void OnScanItemEnd(int id) = 0;
  virtual void OnScanOver() = 0;
  virtual void OnFixItemBegin(int id, int ordinal) = 0;
  virtual void OnFixItemEnd(int id) = 0;
  virtual void OnFixOver(int nowSafe, int riskyAtStart) = 0;

 protected:
  ~ExamineReportHandler() = default;
};

// Hands a notify-window message to the handler; other messages are ignored.
void DispatchExamineReport(ExamineReportHandler& handler, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace velamen
