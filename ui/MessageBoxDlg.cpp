/*
 * Builds the confirmation dialog from its layout, drops the window caption, connects the three
 * buttons and fills in the title and text; any missing part makes the start answer false.
 */
#include "ui/MessageBoxDlg.h"

#include "ui/SkinPaths.h"

namespace velamen {

bool CMessageBoxDlg::OnStart() {
  if (!BuildFromLayoutFolder(hwnd(), kMessageBoxDlgLayout)) return false;
  const LONG_PTR style = ::GetWindowLongPtrW(hwnd(), GWL_STYLE);
  ::SetWindowLongPtrW(hwnd(), GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
  ::SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  if (!FindElement(kMessageBoxDlgContentId)) return false;
  for (const LONG id : {kMessageBoxDlgOkId, kMessageBoxDlgCloseId, kMessageBoxDlgCancelId}) {
    if (!ListenTo(id, this)) return false;
  }
  SetElementText(kMessageBoxDlgTitleId, caption_);
  SetElementText(kMessageBoxDlgTextId, message_);
  return true;
}

LONG __stdcall CMessageBoxDlg::OnSiteEvent(UINT message, WPARAM wParam, LPARAM, ISkinElement*) {
  if (message != WM_COMMAND) return 0;
  const LONG id = LOWORD(wParam);
  if (id == kMessageBoxDlgOkId) Finish(1);
  else if (id == kMessageBoxDlgCloseId || id == kMessageBoxDlgCancelId) Finish(2);
  return 0;
}

void CMessageBoxDlg::Finish(INT_PTR result) {
  // Listeners are disconnected before the modal loop ends.
  DisconnectAll();
  EndModal(result);
}

}  // namespace velamen
