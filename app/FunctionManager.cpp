/*
 * Owns the main window's function pages and their tab items. CreatePages loads the tab resources
 * and calls the factory. BuildTabItems then gives each page a root attached to a strip item, and
 * LayoutTabItems sizes and arranges those items. SwitchTo creates a page the first time it is
 * selected and shows only that page. current_ tracks the shown page and is -1 when there is none.
 * DestroyPages empties the list before it closes any page.
 */
#include "app/FunctionManager.h"

namespace velamen {
namespace {

// Tab items, in units: the host scales every length it is given.
constexpr LONG kTabItemWidth = 64;
constexpr LONG kTabItemHeight = 80;
constexpr LONG kTabIconSize = 32;
constexpr LONG kTabIconTop = 2;
constexpr LONG kTabLabelId = 14;
constexpr LONG kTabIconId = 19;
constexpr wchar_t kTabItemBackground[] = L"IDI_TOOLBARITEM_BK";

// The icon is centred horizontally: with an item width of 64 and an icon of 32, its left edge is
// (64-32)/2 = 16, and its top is 2 units down. The label keeps its own top and height but spans
// the full item width.
void LayoutTabItem(ISkinElement* item) {
  ComPtr<ISkinElement> label;
  // Either child may be absent, and a missing one is simply left alone.
  if (SUCCEEDED(item->FindById(kTabLabelId, label.Put()))) {
    RECT r{};
    label->GetRect(&r);
    label->SetRect(0, r.top, kTabItemWidth, r.bottom - r.top, kAnchorLeft | kAnchorTop);
  }
  ComPtr<ISkinElement> icon;
  if (SUCCEEDED(item->FindById(kTabIconId, icon.Put()))) {
    icon->SetRect((kTabItemWidth - kTabIconSize) / 2, kTabIconTop, kTabIconSize, kTabIconSize, kAnchorLeft | kAnchorTop);
  }
}

}  // namespace

CFunctionManager::CFunctionManager(HWND owner, ISkinRoot* uiRoot, std::wstring layoutFolder, PageFactory makePages)
    : owner_(owner), uiRoot_(uiRoot), layoutFolder_(std::move(layoutFolder)), makePages_(std::move(makePages)) {}

void CFunctionManager::CreatePages(const std::wstring& layoutPath) {
  if (uiRoot_ != nullptr &&
      SUCCEEDED(uiRoot_->CreateObject(CLSID_ResourceDocument, IID_IResourceDocument, tabResources_.PutVoid()))) {
    // A load failure releases the document, which leaves tabResources_ empty.
    if (FAILED(tabResources_->LoadFile(layoutPath.c_str()))) tabResources_.Reset();
  }
  pages_ = makePages_(uiRoot_, layoutFolder_);
}

void CFunctionManager::BuildTabItems(ITabStrip* tabs) {
  if (tabs == nullptr) return;
  for (size_t i = 0; i < pages_.size(); ++i) {
    IFunction* page = pages_[i].function;
    ComPtr<ISkinElement> item;
    // The strip may already hold an item from the layout; the first page takes that item over
    // instead of adding a second one.
    if (i == 0 && tabs->GetItemCount() > 0) tabs->GetItem(0, item.Put());
    else tabs->AddItem(page->GetTitle(), nullptr, item.Put());
    // If adding the item fails, the page is skipped: it gets no root, no title and no attached
    // page.
    if (!item) continue;
    page->CreateRoot(L"default");
    item->SetText(page->GetTitle());
    if (HBITMAP icon = page->GetTabIcon()) item->SetImageBitmap(icon);
    // Attach adopts the reference that GetRootElement returns, so the ComPtr releases it at the
    // end of the loop body.
    const ComPtr<ISkinElement> root = ComPtr<ISkinElement>::Attach(page->GetRootElement());
    if (root) tabs->AttachPage(static_cast<UINT>(i), root.Get());
  }
}

void CFunctionManager::LayoutTabItems(ITabStrip* tabs) {
  if (tabs == nullptr) return;
  tabs->SetItemSize(kTabItemWidth, kTabItemHeight);
  tabs->SetItemBackground(kTabItemBackground);
  for (UINT i = 0; i < tabs->GetItemCount(); ++i) {
    ComPtr<ISkinElement> item;
    if (SUCCEEDED(tabs->GetItem(i, item.Put()))) LayoutTabItem(item.Get());
  }
}

void CFunctionManager::SwitchTo(LONG index) {
  // Indices out of range, including negative ones from the strip, are ignored, and so is the
  // current index.
  if (index < 0 || static_cast<size_t>(index) >= pages_.size() || index == current_) return;
  IFunction* selected = pages_[index].function;
  if (!selected->IsCreated()) {
    const ComPtr<ISkinElement> root = ComPtr<ISkinElement>::Attach(selected->GetRootElement());
    selected->Create(uiRoot_, root.Get(), nullptr);
  }
  selected->Show(true);
  current_ = index;
  // Every other page is hidden, not only the previous one, so at most the selected page stays
  // visible.
  for (const FunctionPage& other : pages_) {
    if (other.function != selected) other.function->Show(false);
  }
}

void CFunctionManager::RefreshProtectionPages() {
  for (const FunctionPage& page : pages_) {
    if (page.refreshesOnProtectionChange && page.function->IsCreated()) page.function->Refresh();
  }
}

void CFunctionManager::RaiseOnCreatedPages(LPCWSTR eventName, WPARAM param1, LPARAM param2) {
  for (const FunctionPage& page : pages_) {
    if (page.function->IsCreated()) page.function->OnEvent(eventName, param1, param2);
  }
}

void CFunctionManager::DestroyPages() {
  // Taken out first: a page closing may pump messages that reach the manager.
  std::vector<FunctionPage> pages = std::move(pages_);
  pages_.clear();
  current_ = -1;
  for (const FunctionPage& page : pages) {
    page.function->OnClose();
    page.function->Destroy();
  }
}

}  // namespace velamen
