/*
 * Runs the add-trusted-site dialog. OnStart builds the layout, uses the theme's caption when one
 * applies, subscribes to element events and focuses the input. Enter (OnMessage) and the confirm
 * button (OnSiteEvent) both lead to Confirm. Confirm reads the input and normalizes it, then
 * either shows a message and leaves the dialog open, or passes the site to actions_.add and ends
 * with IDOK. The cancel button, the close button and OnCancel all end with IDCANCEL through
 * Finish, which drops the event subscriptions before ending the modal run.
 */
#include "antitrack/AddTrustUrlDlg.h"

#include <algorithm>

#include "antitrack/AnsiText.h"
#include "antitrack/TrustUrl.h"
#include "suitelink/SuitePaths.h"

namespace velamen {

CAddTrustUrlDlg::CAddTrustUrlDlg(ISkinRoot* uiRoot, std::wstring layoutFolder, AddTrustUrlActions actions)
    : uiRoot_(uiRoot), layoutFolder_(std::move(layoutFolder)), actions_(std::move(actions)) {}

bool CAddTrustUrlDlg::OnStart() {
  if (!uiRoot_ || !BuildFromFile(hwnd(), layoutFolder_ + kAddTrustUrlLayout)) return false;
  DropSystemCaption();
  // When the theme's caption bar takes over, the layout's own caption is hidden so only one is
  // shown.
  if (caption_.ApplyDialogCaption(hwnd(), SiteRoot(), 1, kAddTrustUrlTitle)) ShowElement(kAddTrustUrlOwnCaptionId, false);
  if (!Listen(SiteRoot(), this)) return false;
  const ComPtr<ISkinElement> element = FindElement(kAddTrustUrlInputId);
  ComPtr<IEditBox> input = FindControl<IEditBox>(kAddTrustUrlInputId, IID_IEditBox);
  if (!element || !input) return false;
  input->SetCueText(kAddTrustUrlTitle);
  // The input's window exists once the dialog is laid out: then it can take
  // the focus, so that the user types at once.
  RECT laidOut{};
  element->GetClientRect(&laidOut);
  input->Focus();
  return true;
}

bool CAddTrustUrlDlg::OnMessage(UINT message, WPARAM wParam, LPARAM) {
  if (message != WM_COMMAND || LOWORD(wParam) != IDOK) return false;
  Confirm();
  return true;
}

LONG __stdcall CAddTrustUrlDlg::OnSiteEvent(UINT message, WPARAM wParam, LPARAM, ISkinElement*) {
  // Only plain command notifications, with a high word of 0, are handled; other notification codes
  // from the same ids are ignored.
  if (message != WM_COMMAND || HIWORD(wParam) != 0) return 0;
  const LONG id = LOWORD(wParam);
  if (id == kAddTrustUrlConfirmId) Confirm();
  else if (id == kAddTrustUrlCancelId || id == kAntiTrackCloseId) Finish(IDCANCEL);
  return 0;
}

void CAddTrustUrlDlg::Confirm() {
  std::wstring typed;
  if (ComPtr<ISkinElement> input = FindElement(kAddTrustUrlInputId)) {
    // The text is read in two calls. The first asks for the length; the second fills a buffer one
    // slot larger for the terminator, and its result trims the string to the characters actually
    // returned.
    typed.resize(input->GetText(nullptr, 0) + 1);
    typed.resize(input->GetText(typed.data(), static_cast<UINT>(typed.size())));
  }
  const std::wstring site = NormalizeTrustUrl(typed);
  // An input that normalizes to nothing shows a message and returns, leaving the dialog open for
  // another try.
  if (site.empty()) {
    if (actions_.ask) actions_.ask(hwnd(), kTrustUrlEmptyText, kProgramDisplayName, MB_OK);
    return;
  }
  const std::string ansi = AnsiFromWide(site);
  // Without a trustedSites callback the list is empty, so no site counts as a duplicate. The
  // comparison is on the ANSI bytes, the form the store keeps.
  const std::vector<std::string> trusted = actions_.trustedSites ? actions_.trustedSites() : std::vector<std::string>{};
  if (std::find(trusted.begin(), trusted.end(), ansi) != trusted.end()) {
    if (actions_.ask) actions_.ask(hwnd(), kTrustUrlExistsText, kProgramDisplayName, MB_OK);
    return;
  }
  // The parent's add callback runs before the dialog ends, so the parent's list already holds the
  // site when DoModal returns IDOK.
  if (actions_.add) actions_.add(ansi);
  Finish(IDOK);
}

void CAddTrustUrlDlg::Finish(INT_PTR result) {
  DisconnectAll();
  EndModal(result);
}

}  // namespace velamen
