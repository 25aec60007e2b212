#include "clean/TraceCleanItem.h"

#include <memory>

#include "clean/TraceDisplayText.h"
#include "examine/DetailBase.h"

namespace velamen {
namespace {

// What a category with traces reports, although its level is optional: the
// page groups by level, the manager counts any risk.
constexpr int kTracesFoundRisk = 2;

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
  for (const std::wstring& text : found.texts) {
    auto detail = std::make_shared<CDetailBase>(text, TraceDisplayText(text));
    detail->SetPlaceholder(false);
    detail->SetChecked(checked);
    AddDetail(std::move(detail));
  }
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
