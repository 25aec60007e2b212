// Tab strip operations of Element (kind "tabstrip").
#include <algorithm>

#include "suite/skinhost/Element.h"
#include "suite/skinhost/EventRouter.h"

namespace velamen::skinhost {

namespace {

constexpr int kIconSize = 32;
constexpr int kIconTop = 2;
constexpr int kLabelGap = 4;

}  // namespace

// Counts only kTabItem children; pages and any other children in children_ are skipped.
UINT __stdcall Element::GetItemCount() {
  return static_cast<UINT>(std::count_if(children_.begin(), children_.end(),
                                         [](const ComPtr<Element>& c) { return c->kind_ == Kind::kTabItem; }));
}

// The index counts tab items only, in child order; the item returned carries its own reference,
// and an index past the last item leaves *item null and gives E_INVALIDARG.
HRESULT __stdcall Element::GetItem(UINT index, ISkinElement** item) {
  if (item == nullptr) return E_POINTER;
  *item = nullptr;
  UINT at = 0;
  for (auto& child : children_) {
    if (child->kind_ != Kind::kTabItem) continue;
    if (at++ == index) {
      *item = child.Get();
      child->AddRef();
      return S_OK;
    }
  }
  return E_INVALIDARG;
}

HRESULT __stdcall Element::AddItem(LPCWSTR text, LPCWSTR iconKey, ISkinElement** item) {
  // The id is the item count before adding, so items added in turn get 0, 1, 2; the icon and label
  // use the fixed ids that LayoutItems finds them by.
  ComPtr<Element> created = ComPtr<Element>::Attach(Create(Kind::kTabItem, static_cast<LONG>(GetItemCount())));
  ComPtr<Element> icon = ComPtr<Element>::Attach(Create(Kind::kImage, kTabIconId));
  icon->SetImage(iconKey);
  ComPtr<Element> label = ComPtr<Element>::Attach(Create(Kind::kLabel, kTabLabelId));
  label->SetText(text);
  label->SetTextStyle(L"tab_item_text");
  label->SetAttribute(L"align", L"center");
  created->Append(icon.Get());
  created->Append(label.Get());
  created->text_ = text ? text : L"";
  created->image_ = iconKey ? iconKey : L"";
  // Items go before the pages so that pages paint over nothing of theirs.
  created->AddRef();
  created->parent_ = this;
  // With no page yet, find_if gives end() and the item is appended last.
  auto firstPage = std::find_if(children_.begin(), children_.end(), [](const ComPtr<Element>& c) { return c->isPage; });
  children_.insert(firstPage, ComPtr<Element>::Attach(created.Get()));
  LayoutItems();
  if (item != nullptr) *item = created.Detach();
  return S_OK;
}

void __stdcall Element::SetItemSize(LONG width, LONG height) {
  itemWidth = std::max<LONG>(width, 1);
  itemHeight = std::max<LONG>(height, 1);
  LayoutItems();
}

void __stdcall Element::SetItemBackground(LPCWSTR imageKey) {
  itemBackground = imageKey ? imageKey : L"";
  MarkDirty();
}

HRESULT __stdcall Element::AttachPage(UINT index, ISkinElement* page) {
  if (page == nullptr) return E_POINTER;
  // Only an existing item index is accepted; after the page is appended, the item at that index
  // gets the attribute page=1.
  if (index >= GetItemCount()) return E_INVALIDARG;
  Element* element = From(page);
  HRESULT hr = AppendChild(page);
  if (FAILED(hr)) return hr;
  element->isPage = true;
  element->Fill();
  ComPtr<ISkinElement> item;
  if (SUCCEEDED(GetItem(index, item.Put()))) From(item.Get())->SetAttribute(L"page", L"1");
  return S_OK;
}

void __stdcall Element::SetSelected(LONG index) {
  LONG at = 0;
  for (auto& child : children_) {
    if (child->kind_ != Kind::kTabItem) continue;
    // The item at index and every other item get opposite ModifyStyle calls, so at most one item
    // keeps kSkinStyleSelected.
    if (at++ == index) child->ModifyStyle(kSkinStyleSelected, 0);
    else child->ModifyStyle(0, kSkinStyleSelected);
  }
  // After the loop at equals the item count; with 3 items, index 5 matches nothing, clears the
  // flag on all and stores -1.
  selected_ = index >= 0 && index < at ? index : -1;
  MarkDirty();
}

void __stdcall Element::SelectItem(LONG index) {
  if (index >= 0 && static_cast<UINT>(index) < GetItemCount()) SelectTab(*this, index);
}

void __stdcall Element::LayoutItems() {
  for (auto& child : children_) {
    if (child->kind_ != Kind::kTabItem) continue;
    ComPtr<ISkinElement> icon, label;
    if (SUCCEEDED(child->FindById(kTabIconId, icon.Put()))) {
      // With itemWidth 80 the 32-unit icon is centred at x 24, 2 units from the top.
      icon->SetRect((itemWidth - kIconSize) / 2, kIconTop, kIconSize, kIconSize, kAnchorLeft | kAnchorTop);
    }
    if (SUCCEEDED(child->FindById(kTabLabelId, label.Put()))) {
      // The label top is 2 + 32 + 4 = 38; with itemHeight 64 it gets 64 - 38 - 4 = 22 units, and
      // never a negative height.
      const LONG top = kIconTop + kIconSize + kLabelGap;
      label->SetRect(0, top, itemWidth, std::max<LONG>(itemHeight - top - kLabelGap, 0), kAnchorLeft | kAnchorTop);
    }
  }
  MarkDirty();
}

}  // namespace velamen::skinhost
