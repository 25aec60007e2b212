#pragma once
// The browser-privacy item: the browser's history and typed addresses,
// through a history examiner the item owns.

#include <memory>

#include "clean/BrowserHistoryExam.h"
#include "clean/UrlHistory.h"
#include "clean/TraceExamItem.h"

namespace velamen {

class CDllExamItemBase : public CTraceExamItem {
 protected:
  using CTraceExamItem::CTraceExamItem;
};

class CNetPrivacyExamItem final : public CDllExamItemBase {
 public:
  // Null history: the system's URL history service.
  explicit CNetPrivacyExamItem(std::unique_ptr<IUrlHistory> history = nullptr);

 private:
  // Made after the base, which keeps only its address until a run.
  CBrowserHistoryExam historyExam_;
};

}  // namespace velamen
