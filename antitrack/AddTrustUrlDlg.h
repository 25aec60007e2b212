#pragma once
// The small modal dialog that adds one trusted site: the user types a site
// or an address, the dialog keeps its host part (TrustUrl.h), refuses an
// empty or already trusted one with a message and stays open, and otherwise
// hands the site to its parent and closes.
//
// UI thread only; lives for one modal run.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "suite/skinhost/SkinHost.h"
#include "ui/DialogCaption.h"
#include "ui/SiteEventSink.h"
#include "ui/SiteUIBase.h"
#include "ui/SkinModalDialog.h"

namespace velamen {

inline constexpr wchar_t kAddTrustUrlLayout[] = L"\\AddTrustUrlDlg.xml";
inline constexpr wchar_t kAddTrustUrlTitle[] = L"添加信任的域名或网址";
inline constexpr LONG kAddTrustUrlOwnCaptionId = 1380;
inline constexpr LONG kAddTrustUrlInputId = 1381;
inline constexpr LONG kAddTrustUrlConfirmId = 1382;
inline constexpr LONG kAddTrustUrlCancelId = 1383;
inline constexpr LONG kAntiTrackCloseId = 104;

inline constexpr wchar_t kTrustUrlEmptyText[] = L"信任的网址不能为空";
inline constexpr wchar_t kTrustUrlExistsText[] = L"要添加的网址已经存在，不能添加！";

// The program's skinned message box: (owner, text, caption, type) -> answer.
using AskFunction = std::function<int(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)>;

struct AddTrustUrlActions {
  // The sites trusted now, as stored (ANSI).
  std::function<std::vector<std::string>()> trustedSites;
  // Adds the accepted site (ANSI): to the store and to the parent's list.
  std::function<void(const std::string& site)> add;
  AskFunction ask;
};

class CAddTrustUrlDlg final : public SkinModalDialog, public CSiteUIBase, private SiteEventSink {
 public:
  // `layoutFolder`: the skin's layout folder, ending in a separator.
  CAddTrustUrlDlg(ISkinRoot* uiRoot, std::wstring layoutFolder, AddTrustUrlActions actions);
  ~CAddTrustUrlDlg() override { DisconnectAll(); }

  // IDOK when a site was added, IDCANCEL when closed without, 0 when the
  // dialog could not be built.
  INT_PTR DoModal(HWND owner) { return RunModal(owner, kAddTrustUrlTitle); }

  LONG __stdcall OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, ISkinElement* source) override;

 protected:
  bool OnStart() override;
  void OnCancel() override { Finish(IDCANCEL); }
  // Enter in the input confirms.
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Confirm();
  void Finish(INT_PTR result);

  ComPtr<ISkinRoot> uiRoot_;
  std::wstring layoutFolder_;
  AddTrustUrlActions actions_;
  CSiteUICaption caption_;
};

}  // namespace velamen
