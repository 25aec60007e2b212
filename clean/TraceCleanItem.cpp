#include "clean/TraceCleanItem.h"

#include <memory>

#include "clean/TraceDisplayText.h"
#include "examine/DetailBase.h"

namespace velamen {
namespace {

// What a category with traces reports, although its level is optional: the
// page groups by level, the manager counts any risk.
constexpr int kTracesFoundRisk = 2;

// One trace of a category. Locked: the engine cleans a category whole, so a
// trace unticked on its own would be deleted all the same; the rows follow
// the category's tick instead.
class CTraceRow final : public CDetailBase {
 public:
  CTraceRow(const std::wstring& text, bool checked) : CDetailBase(text, TraceDisplayText(text)) {
    locked_ = true;
    placeholder_ = false;
    checked_ = checked;
  }
};

}  // namespace

CTraceCleanItem::CTraceCleanItem(const TraceCleanItemSettings& settings, const TraceEngineBinding* engine)
    : CExamineItemBase(settings.id), engine_(engine), categoryId_(settings.categoryId) {
  level_ = kLevelOptional;
  name_ = settings.name;
  fullName_ = settings.fullName;
  icon_ = settings.icon;
  softId_ = settings.softId;
  SetDefaultChecked(settings.defaultChecked);
  SetChecked(settings.checked, true);
}

HRESULT CTraceCleanItem::Scan() {
  if (engine_ == nullptr) return S_OK;
  const TraceScanResult found = engine_->ScanCategory(categoryId_);
  // The rows show the item's choice: the fix deletes every one of them
  // exactly when the item is checked.
  const bool checked = IsChecked();
  for (const std::wstring& text : found.texts) AddDetail(std::make_shared<CTraceRow>(text, checked));
  risk_ = found.count > 0 ? kTracesFoundRisk : 0;
  // A category found empty is left out of the list, even among the safe items.
  if (found.count == 0) hasResult_ = false;
  return S_OK;
}

HRESULT CTraceCleanItem::Fix() {
  fixed_ = true;
  if (engine_ == nullptr) return E_FAIL;
  engine_->CleanCategory(categoryId_);
  ClearDetails();
  risk_ = 0;
  return S_OK;
}

}  // namespace velamen
