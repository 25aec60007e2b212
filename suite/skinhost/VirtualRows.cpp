// Virtual groups of Element (kind "list"): rows that exist as a count, shown
// through a small pool of recycled row elements that the program's source
// fills. Layout decides which rows are on screen (Layout.cpp); this file
// keeps the pool and the binding.
#include <algorithm>

#include "suite/skinhost/Element.h"
#include "suite/skinhost/HostWindow.h"
#include "suite/skinhost/Layout.h"

namespace velamen::skinhost {

namespace {

// Spares kept beyond those on screen, so that a short scroll back and forth
// makes no new elements.
constexpr size_t kSpareRows = 4;

}  // namespace

void __stdcall Element::SetRowSource(IVirtualRowSource* source) {
  rowSource_ = ComPtr<IVirtualRowSource>(source);
  RefreshRows(kAllGroups);
}

HRESULT __stdcall Element::SetVirtualRows(LONG groupId, UINT count, LONG rowHeight) {
  if (binding_) return E_UNEXPECTED;
  if (rowHeight <= 0) return E_INVALIDARG;
  if (FindGroup(groupId) == nullptr) AddGroup(groupId, nullptr, TRUE);
  ListGroup* group = FindGroup(groupId);
  while (!group->rows.empty()) group->rows.back()->Detach();  // Detach erases the row from the group
  if (group->isVirtual && group->virtualHeight != rowHeight) {
    for (Element* row : virtualRows_) {
      if (row->boundGroup == groupId) row->bindingStale = true;  // the source may lay it out by height
    }
  }
  group->isVirtual = true;
  group->virtualCount = count;
  group->virtualHeight = rowHeight;
  MarkDirty();
  return S_OK;
}

void __stdcall Element::RefreshRows(LONG groupId) {
  for (Element* row : virtualRows_) {
    if (groupId == kAllGroups || row->boundGroup == groupId) row->bindingStale = true;
  }
  MarkDirty();
}

HRESULT __stdcall Element::GetRowOf(ISkinElement* element, LONG* groupId, UINT* index) {
  if (element == nullptr || groupId == nullptr || index == nullptr) return E_POINTER;
  for (Element* e = From(element); e != nullptr; e = e->parent_) {
    if (e->parent_ != this) continue;
    if (!e->isVirtualRow || e->boundIndex < 0) return E_INVALIDARG;
    *groupId = e->boundGroup;
    *index = static_cast<UINT>(e->boundIndex);
    return S_OK;
  }
  return E_INVALIDARG;
}

void __stdcall Element::EnsureRowVisible(LONG groupId, UINT index) {
  if (Element* top = Top(); top->host() != nullptr) top->host()->EnsureLayout();
  long long rowTop = 0;
  int rowHeight = 0;
  if (!RowTop(*this, groupId, index, &rowTop, &rowHeight)) return;
  const long long viewport = units.bottom - units.top;
  long long offset = scroll_;
  if (rowTop < offset) offset = rowTop;
  else if (rowTop + rowHeight > offset + viewport) offset = rowTop + rowHeight - viewport;
  ScrollTo(static_cast<LONG>(std::clamp<long long>(offset, 0, kMaxContentHeight)));
}

LONG __stdcall Element::GetContentHeight() {
  if (Element* top = Top(); top->host() != nullptr) top->host()->EnsureLayout();
  return contentHeight;
}

std::vector<ComPtr<Element>> Element::RealizeRows(const std::vector<RowSlot>& slots) {
  std::vector<ComPtr<Element>> placed(slots.size());
  std::vector<bool> claimed(virtualRows_.size(), false);
  // Rows that already show a slot's row keep it.
  for (size_t s = 0; s < slots.size(); ++s) {
    for (size_t p = 0; p < virtualRows_.size(); ++p) {
      const Element* row = virtualRows_[p];
      if (!claimed[p] && row->boundGroup == slots[s].group && row->boundIndex == static_cast<LONG>(slots[s].index)) {
        claimed[p] = true;
        placed[s] = ComPtr<Element>(virtualRows_[p]);
        break;
      }
    }
  }
  // The other slots take spares, then new rows.
  size_t next = 0;
  for (size_t s = 0; s < slots.size(); ++s) {
    if (placed[s]) continue;
    while (next < virtualRows_.size() && claimed[next]) ++next;
    Element* row = nullptr;
    if (next < virtualRows_.size()) {
      claimed[next] = true;
      row = virtualRows_[next];
      // What the pointer and timers held on the row belonged to the row it showed.
      if (HostWindow* host = Top()->host(); host != nullptr && row->boundIndex >= 0) host->ForgetSubtree(row);
    } else {
      ComPtr<Element> created = ComPtr<Element>::Attach(Create(Kind::kContainer, 0));
      created->isRow = true;
      created->isVirtualRow = true;
      Append(created.Get());
      virtualRows_.push_back(created.Get());
      claimed.push_back(true);
      row = created.Get();
    }
    row->boundGroup = slots[s].group;
    row->boundIndex = static_cast<LONG>(slots[s].index);
    row->bindingStale = true;
    placed[s] = ComPtr<Element>(row);
  }
  // Spares beyond the reserve leave; the rest show nothing, and nothing of
  // them (timers, pointer state) lives on.
  size_t spares = 0;
  std::vector<Element*> leaving;
  HostWindow* host = Top()->host();
  for (size_t p = 0; p < virtualRows_.size(); ++p) {
    if (claimed[p]) continue;
    Element* spare = virtualRows_[p];
    if (spare->boundIndex >= 0 && host != nullptr) host->ForgetSubtree(spare);
    spare->boundIndex = -1;
    if (++spares > kSpareRows) leaving.push_back(spare);
  }
  for (Element* row : leaving) row->Detach();
  // Filled last, with the pool settled: a source that misbehaves finds the
  // list's structure locked.
  ComPtr<IVirtualRowSource> source = rowSource_;
  binding_ = true;
  for (size_t s = 0; s < slots.size(); ++s) {
    Element* row = placed[s].Get();
    row->units = slots[s].units;  // the source sees the size the row will have
    if (!row->bindingStale) continue;
    row->bindingStale = false;
    if (source) source->BindRow(slots[s].group, slots[s].index, static_cast<ISkinElement*>(row));
  }
  binding_ = false;
  return placed;
}

}  // namespace velamen::skinhost
