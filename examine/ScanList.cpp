/*
 * Backs a virtual grouped list with data objects: the list owns its groups, each group owns its
 * rows, and each row refers to an item it does not own. The host calls BindRow when a row scrolls
 * into view; BindRow builds the row layout into a fresh element and the row's Fill writes its item
 * into it. Changes to a row's check, busy mark or data redraw its whole group through RedrawGroup
 * instead of touching elements, since a row may have none. Events from row elements come back
 * through OnSiteEvent, which maps them to rows and calls the page last.
 */
#include "examine/ScanList.h"

#include "examine/ExamineItem.h"

namespace velamen {

namespace {

// Null when the row is null or holds no element with that id, so every caller tests the result
// first.
ComPtr<ISkinElement> Child(ISkinElement* row, LONG id) {
  ComPtr<ISkinElement> child;
  if (row != nullptr) row->FindById(id, child.Put());
  return child;
}

// The first ModifyStyle argument adds styles and the second removes them, so showing adds the
// visible style and hiding removes it.
void Show(ISkinElement* element, bool shown) {
  if (element != nullptr) element->ModifyStyle(shown ? kSkinStyleVisible : 0, shown ? 0 : kSkinStyleVisible);
}

}  // namespace

// --- CScanListItem ---

CScanListItem::CScanListItem(CScanList& list, LONG groupId, UINT index, IExamineItem& item, bool flag)
    : CBaseListItem(groupId, index, flag), list_(list), item_(item), checked_(item.IsChecked()) {}

// The item is set before the group refresh so every row rereads the new state; the page is called
// last, when the list already agrees with the item.
void CScanListItem::OnCheckChanged(bool checked) {
  checked_ = checked;
  item_.SetChecked(checked, true);
  if (CScanListGroup* group = list_.FindGroup(groupId())) group->Refresh();
  if (list_.callback_ != nullptr) list_.callback_->OnScanRowChecked(item_);
}

void CScanListItem::Refresh() {
  checked_ = item_.IsChecked();
  list_.RedrawGroup(groupId());
}

// An unchanged state returns early to spare a redraw of the whole group.
void CScanListItem::SetWorking(bool working) {
  if (working_ == working) return;
  working_ = working;
  list_.RedrawGroup(groupId());
}

// Null as well when the element never gave the list interface.
ComPtr<ISkinElement> CScanListItem::HostElement() const {
  ComPtr<ISkinElement> row;
  if (list_.rows_) list_.rows_->GetRow(groupId(), index(), row.Put());
  return row;
}

// Runs on every bind, so it sets every part whether shown or not: a recycled element may still
// hold another row's text, check state or busy mark.
void CScanListItem::Fill(ISkinElement* row) {
  if (ComPtr<ISkinElement> icon = Child(row, kScanRowIconId)) icon->SetImage(list_.icons_.KeyFor(item_).c_str());
  if (ComPtr<ISkinElement> name = Child(row, kScanRowNameId)) name->SetText(item_.GetName().c_str());
  if (ComPtr<ISkinElement> description = Child(row, kScanRowDescriptionId)) {
    description->SetText(item_.GetDescription().c_str());
  }
  if (ComPtr<ISkinElement> action = Child(row, kScanRowActionId)) {
    const std::wstring text = item_.GetActionText();
    action->SetText(text.c_str());
    // The action text hides while the item is busy and when it has none.
    Show(action.Get(), !text.empty() && !working_);
  }
  if (ComPtr<ISkinElement> check = Child(row, kScanRowCheckId)) {
    check->SetCheck(checked_ ? kChecked : kUnchecked);
    Show(check.Get(), flag());
  }
  list_.spinner_.Show(Child(row, kScanRowStatusId).Get(), working_);
}

// --- CScanListGroup ---

void CScanListGroup::Refresh() {
  // Rereads every row, on screen or not, and then one redraw covers the group.
  for (const auto& row : rows_) row->checked_ = row->item_.IsChecked();
  list_.RedrawGroup(id_);
}

// --- CScanList ---

CScanList::CScanList(ISkinRoot* uiRoot, ISkinElement* listElement, const std::wstring& rowLayoutPath,
                     std::wstring suiteFolder, IScanListItemCallback* callback)
    : element_(listElement), callback_(callback), icons_(uiRoot, std::move(suiteFolder)) {
  // Both interfaces are needed; if either is missing both are dropped and the constructor returns
  // before registering as row source or event sink, so the list keeps data but shows nothing.
  if (!element_ || FAILED(element_->QueryInterface(IID_IScrollList, rows_.PutVoid())) ||
      FAILED(element_->QueryInterface(IID_IVirtualRows, virtualRows_.PutVoid()))) {
    rows_.Reset();
    virtualRows_.Reset();
    return;
  }
  if (uiRoot != nullptr) {
    rowHeight_ = uiRoot->GetValue(kScanRowHeightValue, kDefaultScanRowHeight);
    // A zero or negative skin value falls back to 48.
    if (rowHeight_ <= 0) rowHeight_ = kDefaultScanRowHeight;
    if (FAILED(uiRoot->CreateObject(CLSID_LayoutDocument, IID_ILayoutDocument, rowLayout_.PutVoid())) ||
        FAILED(rowLayout_->LoadFile(rowLayoutPath.c_str()))) {
      // BindRow then leaves elements empty and IsShown reports false.
      rowLayout_.Reset();
    }
  }
  virtualRows_->SetRowSource(this);
  events_.Connect(element_.Get(), this);
}

// Rows leave the element before the groups holding their data are freed; the sink and row source
// are detached after that.
CScanList::~CScanList() {
  Clear();
  events_.Disconnect();
  if (virtualRows_) virtualRows_->SetRowSource(nullptr);
}

CScanListGroup* CScanList::AddGroup(LONG groupId, const std::wstring& title, bool flag) {
  // A taken id returns the existing group; the new title and flag are ignored.
  if (CScanListGroup* existing = FindGroup(groupId)) return existing;
  groups_.push_back(std::make_unique<CScanListGroup>(*this, groupId, title, flag));
  if (rows_) {
    rows_->AddGroup(groupId, title.c_str(), flag ? TRUE : FALSE);
    // The group starts with zero virtual rows; AddRow raises the count.
    virtualRows_->SetVirtualRows(groupId, 0, rowHeight_);
  }
  return groups_.back().get();
}

CScanListItem* CScanList::AddRow(LONG groupId, IExamineItem* item, bool flag) {
  CScanListGroup* group = FindGroup(groupId);
  if (item == nullptr || group == nullptr) return nullptr;
  // The index is the count before the push: a group with two rows gives index 2 and tells the host
  // 3 rows.
  const UINT index = static_cast<UINT>(group->rows_.size());
  group->rows_.push_back(std::make_unique<CScanListItem>(*this, groupId, index, *item, flag));
  if (virtualRows_) virtualRows_->SetVirtualRows(groupId, index + 1, rowHeight_);
  return group->rows_.back().get();
}

void CScanList::Enable(bool on) {
  if (element_) element_->ModifyStyle(on ? 0 : kSkinStyleDisabled, on ? kSkinStyleDisabled : 0);
}

bool CScanList::IsEnabled() const { return element_ && !element_->HasStyle(kSkinStyleDisabled); }

void CScanList::Clear() {
  if (rows_) rows_->Clear();
  groups_.clear();
}

CScanListGroup* CScanList::FindGroup(LONG groupId) const {
  for (const auto& group : groups_) {
    if (group->id() == groupId) return group.get();
  }
  return nullptr;
}

// Matches by item address, scanning every row of every group.
CScanListItem* CScanList::FindRow(const IExamineItem* item) const {
  for (const auto& group : groups_) {
    for (const auto& row : group->rows_) {
      if (&row->item() == item) return row.get();
    }
  }
  return nullptr;
}

size_t CScanList::GetRowCount() const {
  size_t count = 0;
  for (const auto& group : groups_) count += group->GetRowCount();
  return count;
}

void CScanList::RefreshAll() {
  for (const auto& group : groups_) group->Refresh();
}

void CScanList::RedrawGroup(LONG groupId) {
  if (virtualRows_) virtualRows_->RefreshRows(groupId);
}

CScanListItem* CScanList::RowAt(LONG groupId, UINT index) const {
  const CScanListGroup* group = FindGroup(groupId);
  return group != nullptr ? group->GetRow(index) : nullptr;
}

// Asks the host which group and index an element inside a bound row belongs to; null for elements
// outside rows.
CScanListItem* CScanList::RowOf(ISkinElement* element) const {
  LONG groupId = 0;
  UINT index = 0;
  if (!virtualRows_ || FAILED(virtualRows_->GetRowOf(element, &groupId, &index))) return nullptr;
  return RowAt(groupId, index);
}

LONG __stdcall CScanList::OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, ISkinElement* source) {
  // The notification names a group and an item index; a negative index is not a row and is
  // ignored.
  if (message == WM_NOTIFY && lParam != 0) {
    const auto* notify = reinterpret_cast<const SkinNotify*>(lParam);
    if (notify->item < 0 || callback_ == nullptr) return 0;
    CScanListItem* row = RowAt(notify->group, static_cast<UINT>(notify->item));
    if (row == nullptr) return 0;
    // Nothing touches the row after the callback, since the page may clear or refill the list.
    if (notify->code == kListRowClick) callback_->OnScanRowOpen(*row);
    else if (notify->code == kListRowDoubleClick) callback_->OnScanRowDoubleClick(*row);
    return 0;
  }
  if (message != WM_COMMAND || source == nullptr) return 0;
  CScanListItem* row = RowOf(source);
  if (row == nullptr) return 0;
  const LONG id = LOWORD(wParam);
  if (id == kScanRowCheckId) row->OnCheckChanged(source->GetCheck() == kChecked);
  else if (id == kScanRowActionId && callback_ != nullptr) callback_->OnScanRowAction(*row);
  return 0;
}

void __stdcall CScanList::BindRow(LONG groupId, UINT index, ISkinElement* row) {
  CScanListItem* item = RowAt(groupId, index);
  if (item == nullptr || row == nullptr) return;
  // A recycled element already has its children; only a fresh, empty one gets the layout built
  // into it.
  if (row->GetChildCount() == 0 && rowLayout_) rowLayout_->BuildInto(row);
  item->Fill(row);
}

}  // namespace velamen
