#pragma once
// The main window's function pages: their construction in tab order, their
// tab items, switching between them and their end.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/Function.h"
#include "common/ComPtr.h"

namespace velamen {

// Index of a page in the list and on the tab strip.
enum FunctionIndex : int { kExamineIndex = 0, kCleanPrivacyIndex = 1, kDataProtectionIndex = 2, kPrivacyGuardIndex = 3 };

// A page and whether it refreshes when a protection state changes.
struct FunctionPage {
  IFunction* function;  // owned by the list, ended with Destroy
  bool refreshesOnProtectionChange;
};

// Makes the pages in tab order. The list takes ownership.
using PageFactory = std::function<std::vector<FunctionPage>(ISkinRoot* uiRoot, const std::wstring& layoutFolder)>;

// The four pages of the program, each with its tab icon from the skin.
std::vector<FunctionPage> MakeStandardPages(ISkinRoot* uiRoot, const std::wstring& layoutFolder);

// UI thread only.
class CFunctionManager {
 public:
  // `uiRoot` is not owned and outlives the manager; `layoutFolder` ends in a separator.
  CFunctionManager(HWND owner, ISkinRoot* uiRoot, std::wstring layoutFolder, PageFactory makePages);
  ~CFunctionManager() { DestroyPages(); }
  CFunctionManager(const CFunctionManager&) = delete;
  CFunctionManager& operator=(const CFunctionManager&) = delete;

  // Loads the resource document for tab items from `layoutPath` (a missing
  // one leaves the skin's own resources) and makes the pages.
  void CreatePages(const std::wstring& layoutPath);

  // Gives every page its root and tab item (the strip's first existing item
  // belongs to the first page) and attaches the root to the item.
  void BuildTabItems(ITabStrip* tabs);
  // Sizes the items, gives them their background and places icon and label.
  static void LayoutTabItems(ITabStrip* tabs);

  // A selection change to `index`: creates the page on its first selection,
  // shows it and hides every other page. Re-selecting the current page does nothing.
  void SwitchTo(LONG index);

  // A protection state changed: every created page that asks for it refreshes.
  void RefreshProtectionPages();
  // Raises a named event on every created page, shown or not.
  void RaiseOnCreatedPages(LPCWSTR eventName, WPARAM param1, LPARAM param2);
  // OnClose then Destroy on every page in list order; the list is empty afterwards.
  void DestroyPages();

  int current() const { return current_; }
  size_t count() const { return pages_.size(); }
  IFunction* page(size_t index) const { return index < pages_.size() ? pages_[index].function : nullptr; }

 private:
  HWND owner_;
  int current_ = -1;
  std::vector<FunctionPage> pages_;
  ComPtr<IResourceDocument> tabResources_;
  ISkinRoot* uiRoot_;  // not owned
  std::wstring layoutFolder_;
  PageFactory makePages_;
};

}  // namespace velamen
