#pragma once
// The program's own two-text confirmation dialog.

#include <string>

#include "ui/SiteEventSink.h"
#include "ui/SiteUIBase.h"
#include "ui/SkinModalDialog.h"

namespace velamen {

// Ids in "MessageBoxDlg.xml".
inline constexpr LONG kMessageBoxDlgContentId = 0x5A5;
inline constexpr LONG kMessageBoxDlgTitleId = 0x5A6;
inline constexpr LONG kMessageBoxDlgCloseId = 0x5A7;
inline constexpr LONG kMessageBoxDlgTextId = 0x5A8;
inline constexpr LONG kMessageBoxDlgCancelId = 0x5A9;
inline constexpr LONG kMessageBoxDlgOkId = 0x5AA;

class CMessageBoxDlg : public SkinModalDialog, public CSiteUIBase, public SiteEventSink {
 public:
  CMessageBoxDlg(std::wstring caption, std::wstring message)
      : caption_(std::move(caption)), message_(std::move(message)) {}

  // 1 when confirmed; 2 when cancelled or closed; 0 when the dialog could
  // not be built.
  INT_PTR DoModal(HWND owner) { return RunModal(owner, caption_); }

  LONG __stdcall OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, ISkinElement* source) override;

 protected:
  bool OnStart() override;
  void OnCancel() override { Finish(2); }

 private:
  void Finish(INT_PTR result);

  std::wstring caption_;
  std::wstring message_;
};

}  // namespace velamen
