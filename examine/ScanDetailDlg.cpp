/*
 * Builds a modal dialog from skin layouts over one examined item: OnStart makes this dialog the
 * virtual list's row source and event listener, WalkRows copies the item's non-null details and
 * sizes the list, and BindRow fills each row as the list asks. The action control goes through the
 * fix callback, and the page's begin and end messages relabel it and take the rows again.
 */
#include "examine/ScanDetailDlg.h"

#include <algorithm>

#include "examine/ExamineItem.h"

namespace velamen {

namespace {

// As far as the UI host scrolls a list per wheel notch.
constexpr int kWheelStepUnits = 48;

constexpr wchar_t kCountFormat[] = L"IDS_SCAN_DETAIL_COUNT";
constexpr wchar_t kFixText[] = L"IDS_SCAN_DETAIL_FIX";
constexpr wchar_t kFixingText[] = L"IDS_SCAN_DETAIL_FIXING";
constexpr wchar_t kFixedText[] = L"IDS_SCAN_DETAIL_FIXED";
constexpr wchar_t kNothingToFixText[] = L"IDS_SCAN_DETAIL_NOTHING";

}  // namespace

std::wstring FormatCount(const std::wstring& format, long long count) {
  std::wstring out;
  bool filled = false;
  for (size_t i = 0; i < format.size(); ++i) {
    // A "%" at the very end has no next character and is copied as it is.
    if (format[i] == L'%' && i + 1 < format.size()) {
      if (format[i + 1] == L'%') {
        out += L'%';
        ++i;
        continue;
      }
      // Only the first %d is filled: "%d of %d%%" with 7 gives "7 of %d%".
      if (format[i + 1] == L'd' && !filled) {
        out += std::to_wstring(count);
        filled = true;
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

CScanDetailDlg::CScanDetailDlg(ISkinRoot* uiRoot, IExamineItem& item, std::wstring layoutFolder,
                               std::wstring suiteFolder, FixRequest requestFix)
    : uiRoot_(uiRoot),
      item_(item),
      layoutFolder_(std::move(layoutFolder)),
      icons_(uiRoot, std::move(suiteFolder)),
      requestFix_(std::move(requestFix)) {}

CScanDetailDlg::~CScanDetailDlg() {
  // Detached before the events go, so the list can no longer call BindRow on a dialog being
  // destroyed.
  if (virtualRows_) virtualRows_->SetRowSource(nullptr);
  DisconnectAll();
}

INT_PTR CScanDetailDlg::DoModal(HWND owner) { return RunModal(owner, item_.GetName()); }

bool CScanDetailDlg::OnStart() {
  if (!uiRoot_ || !BuildFromFile(hwnd(), layoutFolder_ + kScanDetailLayout)) return false;
  // Removes the caption; the SetWindowPos with SWP_FRAMECHANGED is what makes Windows redraw the
  // frame without it.
  const LONG_PTR style = ::GetWindowLongPtrW(hwnd(), GWL_STYLE);
  ::SetWindowLongPtrW(hwnd(), GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
  ::SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  listElement_ = FindElement(kScanDetailListId);
  // The list must offer both scrolling and virtual rows, or the start fails.
  if (!listElement_ || FAILED(listElement_->QueryInterface(IID_IScrollList, list_.PutVoid())) ||
      FAILED(listElement_->QueryInterface(IID_IVirtualRows, virtualRows_.PutVoid()))) {
    return false;
  }
  if (FAILED(uiRoot_->CreateObject(CLSID_LayoutDocument, IID_ILayoutDocument, rowLayout_.PutVoid())) ||
      FAILED(rowLayout_->LoadFile((layoutFolder_ + kScanDetailRowLayout).c_str()))) {
    return false;
  }
  rowHeight_ = uiRoot_->GetValue(kScanDetailRowHeightValue, kDefaultScanDetailRowHeight);
  // A zero or negative skin value falls back to 36.
  if (rowHeight_ <= 0) rowHeight_ = kDefaultScanDetailRowHeight;
  // Set before WalkRows, which sizes the virtual list that then asks this dialog for rows.
  virtualRows_->SetRowSource(this);
  if (!Listen(SiteRoot(), this)) return false;
  if (ComPtr<ISkinElement> icon = FindElement(kScanDetailIconId)) icon->SetImage(icons_.KeyFor(item_).c_str());
  SetElementText(kScanDetailNameId, item_.GetName());
  WalkRows();
  ShowAction(false);
  return true;
}

void CScanDetailDlg::WalkRows() {
  details_.clear();
  const int count = item_.GetDetailCount();
  details_.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    // Null details are dropped, so a row index counts kept details, not the item's detail index.
    if (DetailPtr detail = item_.GetDetail(i)) details_.push_back(std::move(detail));
  }
  virtualRows_->SetVirtualRows(0, static_cast<UINT>(details_.size()), rowHeight_);
  virtualRows_->RefreshRows(0);
  SetElementText(kScanDetailCountId, FormatCount(SkinString(kCountFormat), static_cast<long long>(details_.size())));
  ShowElement(kScanDetailEmptyId, details_.empty());
}

void CScanDetailDlg::ShowAction(bool fixing) {
  ComPtr<ISkinElement> action = FindElement(kScanDetailActionId);
  if (!action) return;
  const bool offered = static_cast<bool>(requestFix_);
  action->ModifyStyle(offered ? kSkinStyleVisible : 0, offered ? 0 : kSkinStyleVisible);
  if (!offered) return;
  const bool canFix = !fixing && item_.NeedsFix();
  // Label order: fixing, then fixable, then already fixed, else nothing to fix; the control is
  // enabled only when fixable.
  const wchar_t* text = fixing ? kFixingText : canFix ? kFixText : item_.IsFixed() ? kFixedText : kNothingToFixText;
  action->SetText(text);
  action->ModifyStyle(canFix ? 0 : kSkinStyleDisabled, canFix ? kSkinStyleDisabled : 0);
}

void CScanDetailDlg::ForwardWheel(WPARAM wParam, LPARAM lParam) {
  POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ::ScreenToClient(hwnd(), &point);
  RECT listPixels{};
  listElement_->GetClientRect(&listPixels);
  if (::PtInRect(&listPixels, point)) return;
  const int delta = static_cast<short>(HIWORD(wParam));
  // A notch is WHEEL_DELTA (120): one notch up lowers the offset by 48, two notches down raise it
  // by 96.
  list_->ScrollTo(list_->GetScrollOffset() - delta * kWheelStepUnits / WHEEL_DELTA);
}

bool CScanDetailDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kScanDetailFixBegin:
      ShowAction(true);
      return true;
    case kScanDetailFixEnd:
      WalkRows();
      // A fix can change the item's rows, so they are taken again before the action shows its new
      // state.
      ShowAction(false);
      return true;
    case WM_MOUSEWHEEL:
      if (list_) ForwardWheel(wParam, lParam);
      return true;
    default:
      return false;
  }
}

void CScanDetailDlg::Close() {
  DisconnectAll();
  EndModal(IDCANCEL);
}

std::wstring CScanDetailDlg::SkinString(const wchar_t* key) const {
  const wchar_t* text = uiRoot_ ? uiRoot_->GetString(key) : nullptr;
  return text != nullptr ? text : L"";
}

LONG __stdcall CScanDetailDlg::OnSiteEvent(UINT message, WPARAM wParam, LPARAM, ISkinElement* source) {
  if (message != WM_COMMAND) return 0;
  const LONG id = LOWORD(wParam);
  if (id == kScanDetailCloseId) {
    Close();
  } else if (id == kScanDetailActionId) {
    // Acts only while the item still needs a fix, as the enabled state set by ShowAction does.
    if (requestFix_ && item_.NeedsFix()) requestFix_(item_);
  } else if (id == kScanDetailRowCheckId && source != nullptr) {
    LONG group = 0;
    UINT index = 0;
    // Maps the clicked box back to its row; rows out of range and locked details are ignored, and
    // the detail takes the box's new state.
    if (SUCCEEDED(virtualRows_->GetRowOf(source, &group, &index)) && index < details_.size() &&
        details_[index]->CanCheck()) {
      details_[index]->SetChecked(source->GetCheck() == kChecked);
    }
  }
  return 0;
}

void __stdcall CScanDetailDlg::BindRow(LONG, UINT index, ISkinElement* row) {
  if (row == nullptr || index >= details_.size()) return;
  // Rows are reused: the row layout is built only into a row with no children yet, then every row
  // is refilled for its index.
  if (row->GetChildCount() == 0 && rowLayout_) rowLayout_->BuildInto(row);
  const IDetail& detail = *details_[index];
  ComPtr<ISkinElement> check, text, extra;
  if (SUCCEEDED(row->FindById(kScanDetailRowCheckId, check.Put()))) {
    check->SetCheck(detail.IsChecked() ? kChecked : kUnchecked);
    const bool changeable = detail.CanCheck();
    // A locked detail still shows its state, with the box disabled.
    check->ModifyStyle(changeable ? 0 : kSkinStyleDisabled, changeable ? kSkinStyleDisabled : 0);
  }
  if (SUCCEEDED(row->FindById(kScanDetailRowTextId, text.Put()))) text->SetText(detail.GetDisplayText().c_str());
  if (SUCCEEDED(row->FindById(kScanDetailRowExtraId, extra.Put()))) extra->SetText(detail.GetExtraText().c_str());
}

}  // namespace velamen
