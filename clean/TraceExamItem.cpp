/*
 * Implements the shared trace item. Scan asks the examiner for the count of one trace type, adds
 * one detail row per index, and sets the risk and description from that count. Fix asks the
 * examiner to clean the type and then drops the checked rows, and Cancel forwards a stop.
 * Everything type-specific is read from traits_, a stored reference, so the traits must outlive
 * the item.
 */
#include "clean/TraceExamItem.h"

#include <string>

namespace velamen {
namespace {

constexpr wchar_t kNothingToClean[] = L"无需清理";
constexpr wchar_t kCountField[] = L"%d";

}  // namespace

// Only the first "%d" is replaced: "found %d" with 3 gives "found 3". A format without it is
// returned as it is.
std::wstring FormatTraceCount(const wchar_t* format, int count) {
  std::wstring text = format;
  const size_t field = text.find(kCountField);
  if (field != std::wstring::npos) {
    text.replace(field, std::char_traits<wchar_t>::length(kCountField), std::to_wstring(count));
  }
  return text;
}

CTraceExamItem::CTraceExamItem(const TraceItemTraits& traits, IPrivacyState* examiner)
    : CExamineItemBase(traits.id), examiner_(examiner), traits_(traits) {
  recommended_ = traits.recommended;
  level_ = traits.level;
  kind_ = traits.kind;
  name_ = traits.name;
  fullName_ = traits.name;
  icon_ = traits.icon;
  title_ = traits.title;
  SetDefaultChecked(traits.defaultChecked);
  SetChecked(traits.defaultChecked, true);
}

HRESULT CTraceExamItem::Scan() {
  int count = 0;
  if (examiner_ != nullptr) {
    examiner_->Scan(traits_.type, &count);
    // The rows take the item's choice: an unchecked item cleans nothing.
    const bool checked = IsChecked();
    for (int index = 0; index < count; ++index) {
      DetailPtr detail = examiner_->GetDetail(traits_.type, index);
      if (!detail) continue;
      detail->SetChecked(checked);
      AddDetail(std::move(detail));
    }
  }
  // Without an examiner the count stays 0, so the risk is 0 and the description is the check text.
  risk_ = count > 0 ? traits_.level : 0;
  SetDescription(count > 0 ? FormatTraceCount(traits_.resultFormat, count) : traits_.checkText);
  return S_OK;
}

HRESULT CTraceExamItem::Fix() {
  if (examiner_ == nullptr) return traits_.fixStatusWithoutExaminer;
  examiner_->Clean(traits_.type);
  // The clean deleted what the checked rows named; the unchecked ones stay
  // listed, and with them the risk.
  if (RemoveCheckedDetails() == 0) {
    fixed_ = true;
    risk_ = 0;
    if (traits_.fixRestoresCheckText) SetDescription(traits_.checkText);
  }
  return traits_.fixStatus;
}

void CTraceExamItem::Cancel() {
  if (examiner_ != nullptr) examiner_->Stop(traits_.type);
}

// Reads risk_, so the text follows the last Scan or Fix.
std::wstring CTraceExamItem::GetActionText() const { return risk_ != 0 ? traits_.actionWhenRisky : kNothingToClean; }

}  // namespace velamen
