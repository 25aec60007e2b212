#pragma once
// A function page whose content is one layout file of the skin: the page
// names itself and its layout, and this builds the layout on first selection.

#include <string>

#include "ui/InternalPageFunctionImpl.h"
#include "ui/PageLayout.h"

namespace velamen {

// `Page` supplies kName, kTitle and kLayoutFile (a file name starting with a
// separator, joined to the layout folder).
template <typename Page>
class CLayoutPage : public CInternalPageFunctionImpl<Page> {
 public:
  // `layoutFolder`: the skin's layout folder, ending in a separator.
  CLayoutPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder)
      : CInternalPageFunctionImpl<Page>(uiRoot, Page::kName, Page::kTitle, tabIcon),
        layoutFolder_(std::move(layoutFolder)) {}

  // A page that adds to its layout calls this first.
  int OnCreatePage(ISkinRoot* uiRoot, ISkinElement* content, void*) override {
    return BuildPageLayout(uiRoot, content, layoutFolder_ + Page::kLayoutFile) ? 1 : 0;
  }

 protected:
  const std::wstring& layoutFolder() const { return layoutFolder_; }

 private:
  std::wstring layoutFolder_;
};

}  // namespace velamen
