#pragma once
// One category of the cleaning engine on the trace-cleaning page: a scan
// lists the category's traces as rows, a fix has the engine delete them all.
// The engine cleans what its last scan of a category found, never single
// traces, so the rows cannot be unticked one by one: they follow the item.

#include <windows.h>

#include "clean/CleanPrivacyConfig.h"
#include "clean/TraceEngineBinding.h"
#include "examine/ExamineItemBase.h"

namespace velamen {

class CTraceCleanItem final : public CExamineItemBase {
 public:
  // `engine` is the manager's and outlives the item; null makes a scan find
  // nothing and a fix fail.
  CTraceCleanItem(const TraceCleanItemSettings& settings, const TraceEngineBinding* engine);

  HRESULT Scan() override;
  HRESULT Fix() override;
  // An engine scan of one category runs to its end.
  void Cancel() override {}

  const std::wstring& categoryId() const { return categoryId_; }

 private:
  const TraceEngineBinding* engine_;  // not owned
  const std::wstring categoryId_;
};

}  // namespace velamen
