// Grouped scroll list operations of Element (kind "list").
#include <algorithm>

#include "suite/skinhost/Element.h"
#include "suite/skinhost/HostWindow.h"
#include "suite/skinhost/Layout.h"

namespace velamen::skinhost {

// Linear search that returns the first group with the id; AddGroup reuses an existing id, so ids
// stay unique.
ListGroup* Element::FindGroup(LONG groupId) {
  for (ListGroup& group : groups_) {
    if (group.id == groupId) return &group;
  }
  return nullptr;
}

// Searches the non-virtual rows of every group for this element, and stores its position in index
// when index is not null. Returns null when no group's rows hold it.
ListGroup* Element::GroupOfRow(const Element* row, size_t* index) {
  for (ListGroup& group : groups_) {
    auto it = std::find(group.rows.begin(), group.rows.end(), row);
    if (it != group.rows.end()) {
      if (index != nullptr) *index = static_cast<size_t>(it - group.rows.begin());
      return &group;
    }
  }
  return nullptr;
}

// An existing id keeps its expanded state: only the title and header flag change, and the call
// returns S_FALSE. Every change is refused while binding_ is set.
HRESULT __stdcall Element::AddGroup(LONG groupId, LPCWSTR title, BOOL expanded) {
  if (binding_) return E_UNEXPECTED;
  if (ListGroup* existing = FindGroup(groupId)) {
    existing->hasHeader = title != nullptr;
    existing->title = title ? title : L"";
    MarkDirty();
    return S_FALSE;
  }
  ListGroup group;
  group.id = groupId;
  group.hasHeader = title != nullptr;
  group.title = title ? title : L"";
  group.expanded = expanded != FALSE;
  groups_.push_back(std::move(group));
  MarkDirty();
  return S_OK;
}

HRESULT __stdcall Element::RemoveGroup(LONG groupId) {
  if (binding_) return E_UNEXPECTED;
  ListGroup* group = FindGroup(groupId);
  if (group == nullptr) return E_INVALIDARG;
  while (!group->rows.empty()) group->rows.back()->Detach();  // Detach erases the row from the group
  // Pooled rows bound to the removed group are unbound rather than destroyed, so they stay
  // available for reuse.
  for (Element* row : virtualRows_) {
    if (row->boundGroup == groupId) row->boundIndex = -1;  // a spare now
  }
  std::erase_if(groups_, [&](const ListGroup& g) { return g.id == groupId; });
  MarkDirty();
  return S_OK;
}

void __stdcall Element::SetGroupTitle(LONG groupId, LPCWSTR title) {
  if (ListGroup* group = FindGroup(groupId)) {
    group->title = title ? title : L"";
    group->hasHeader = title != nullptr;
    MarkDirty();
  }
}

void __stdcall Element::ExpandGroup(LONG groupId, BOOL expanded) {
  if (ListGroup* group = FindGroup(groupId)) {
    group->expanded = expanded != FALSE;
    MarkDirty();
  }
}

BOOL __stdcall Element::IsGroupExpanded(LONG groupId) {
  ListGroup* group = FindGroup(groupId);
  return group != nullptr && group->expanded;
}

// A missing group is created expanded and without a header. The row is a container with only its
// height set, anchored left and top. It becomes a child of the list and is recorded in the group.
HRESULT __stdcall Element::AddRow(LONG groupId, LONG height, ISkinElement** row) {
  if (row != nullptr) *row = nullptr;
  if (binding_) return E_UNEXPECTED;
  if (height < 0) return E_INVALIDARG;
  if (FindGroup(groupId) == nullptr) AddGroup(groupId, nullptr, TRUE);
  // A virtual group's rows come from the pool, so explicit rows are refused.
  if (FindGroup(groupId)->isVirtual) return E_INVALIDARG;  // its rows are the list's
  ComPtr<Element> created = ComPtr<Element>::Attach(Create(Kind::kContainer, 0));
  created->isRow = true;
  created->SetRect(0, 0, 0, height, kAnchorLeft | kAnchorTop);
  Append(created.Get());
  FindGroup(groupId)->rows.push_back(created.Get());
  // Detach hands the reference from Create to the caller; with a null out pointer, created keeps
  // that reference until it goes out of scope.
  if (row != nullptr) *row = created.Detach();
  return S_OK;
}

HRESULT __stdcall Element::RemoveRow(ISkinElement* row) {
  if (binding_) return E_UNEXPECTED;
  // The element must be a direct child and sit in some group's rows, so pooled virtual rows are
  // refused.
  if (row == nullptr || From(row)->parent_ != this || GroupOfRow(From(row), nullptr) == nullptr) return E_INVALIDARG;
  From(row)->Detach();
  return S_OK;
}

UINT __stdcall Element::GetRowCount(LONG groupId) {
  ListGroup* group = FindGroup(groupId);
  return group ? static_cast<UINT>(group->RowCount()) : 0;
}

HRESULT __stdcall Element::GetRow(LONG groupId, UINT index, ISkinElement** row) {
  if (row == nullptr) return E_POINTER;
  *row = nullptr;
  ListGroup* group = FindGroup(groupId);
  if (group == nullptr || index >= group->RowCount()) return E_INVALIDARG;
  // For a virtual group, index only has to be below the group's row count. Only a pooled element
  // currently bound to that group and index is returned.
  if (group->isVirtual) {
    for (Element* pooled : virtualRows_) {
      if (pooled->boundGroup == groupId && pooled->boundIndex == static_cast<LONG>(index)) *row = pooled;
    }
    // A valid index with no bound element still fails.
    if (*row == nullptr) return E_INVALIDARG;  // not on screen: no element shows it
  } else {
    *row = group->rows[index];
  }
  (*row)->AddRef();
  return S_OK;
}

void __stdcall Element::Clear() {
  if (binding_) return;
  while (!groups_.empty()) RemoveGroup(groups_.back().id);
  while (!virtualRows_.empty()) virtualRows_.back()->Detach();  // Detach erases the row from the pool
  // Groups and the pool are emptied first, so offset 0 is the only valid value.
  scroll_ = 0;
  MarkDirty();
}

void __stdcall Element::ScrollTo(LONG offsetUnits) {
  // The viewport as it stands now.
  if (Element* top = Top(); top->host() != nullptr) top->host()->EnsureLayout();
  scroll_ = offsetUnits;
  ClampScroll();
  MarkDirty();
}

void Element::ClampScroll() {
  // Against the content as it stands, which may have grown since the last layout.
  const LONG viewport = units.bottom - units.top;
  // Example: content 1000, viewport 300, offset 900 gives 700. Content 200 with viewport 300 gives
  // a maximum of 0, so the offset is always 0.
  scroll_ = std::clamp<LONG>(scroll_, 0, std::max<LONG>(ContentHeight(*this) - viewport, 0));
}

}  // namespace velamen::skinhost
