#pragma once
// The suite-wide general message box, drawn by the UI host: icon, message,
// up to five buttons, and by style an option group or a link.

#include <windows.h>

#include <string>
#include <vector>

#include "ui/DialogCaption.h"
#include "ui/MsgBoxRules.h"
#include "ui/SiteEventSink.h"
#include "ui/SiteUIBase.h"
#include "ui/SkinModalDialog.h"

namespace velamen {

class CSiteUIMsgBox;

// Lets the caller act on the box's buttons and links while it is open.
class SiteUIMsgBoxCallback {
 public:
  // True keeps the box open.
  virtual bool OnButtonPressed(CSiteUIMsgBox& box, LONG id) = 0;
  virtual void OnLinkClicked(CSiteUIMsgBox& box, ISkinElement* link) = 0;

 protected:
  ~SiteUIMsgBoxCallback() = default;
};

// Ids in the message-box layouts.
inline constexpr LONG kMsgBoxContentId = 0x5A0;
inline constexpr LONG kMsgBoxTextId = 0x5A1;
inline constexpr LONG kMsgBoxIconId = 0x5A2;
inline constexpr LONG kMsgBoxDetailId = 0x5A3;
inline constexpr LONG kMsgBoxOwnCaptionId = 0x5AF;
inline constexpr LONG kMsgBoxOptionGroupId = 0x5B0;

class CSiteUIMsgBox : public SkinModalDialog, public CSiteUIBase, public CSiteUICaption, public SiteEventSink {
 public:
  // The first line of `text` is the message; further lines are shown below
  // it as details. `type`: the button and icon bits of a Windows message box.
  CSiteUIMsgBox(std::wstring caption, std::wstring text, UINT type);

  void SetOwner(HWND owner) { owner_ = owner; }
  void SetStyle(MsgBoxStyle style) { style_ = style; }
  void SetCircularButtons(bool circular) { circular_ = circular; }
  // What the Cancel button (1006) ends the box with; kNoCustomCancel for 2.
  void SetCustomCancelResult(INT_PTR result) { customCancel_ = result; }
  // Style kOptions: the option texts (ids 10000 onwards) and the one selected.
  void SetOptions(std::vector<std::wstring> options) { options_ = std::move(options); }
  void SetSelectedOption(LONG id) { selectedOption_ = id; }
  LONG selectedOption() const { return selectedOption_; }
  // Not owned; must outlive DoModal.
  void SetCallback(SiteUIMsgBoxCallback* callback) { callback_ = callback; }

  // Runs the box; its result (see MsgBoxButtonResult, 2 for the caption's
  // close button and Escape), or 0 when it could not be built.
  INT_PTR DoModal() { return RunModal(owner_, caption_); }

  LONG __stdcall OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, ISkinElement* source) override;

 protected:
  bool OnStart() override;
  void OnCancel() override { Finish(IDCANCEL); }

 private:
  void ShowButtons();
  void ShowTexts();
  void ShowStyleParts();
  void ShowLink(LONG id);
  void ShowOptions();
  void Finish(INT_PTR result);

  std::wstring caption_;
  std::wstring text_;
  UINT type_;
  HWND owner_ = nullptr;
  MsgBoxStyle style_ = MsgBoxStyle::kPlain;
  bool circular_ = false;
  INT_PTR customCancel_ = kNoCustomCancel;
  std::vector<std::wstring> options_;
  LONG selectedOption_ = kMsgBoxFirstOption;
  SiteUIMsgBoxCallback* callback_ = nullptr;  // not owned
};

}  // namespace velamen
