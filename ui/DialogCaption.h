#pragma once
// The suite's caption bar for dialogs: built from the theme's caption
// layouts when the theme root has a versioned "theme.xml"; dialogs keep
// their own caption otherwise.

#include <windows.h>

#include <string>

#include "common/ComPtr.h"
#include "suite/skinhost/SkinHost.h"

namespace velamen {

// Ids in the caption layouts.
inline constexpr LONG kCaptionTitleId = 0x65;
inline constexpr LONG kCaptionCloseId = 0x68;

// The title the caption shows: with the caption capability, a product
// display name other than the suite's standard names replaces the standard
// title.
std::wstring CaptionTitle(bool captionCapability, const std::wstring& productName, const std::wstring& standardTitle);

// What each caption button is given: 0 for ids 0x66 and 0x67, 1 for 0x68 to
// 0x6D and 0x6F; -1 for ids that are not caption buttons.
int CaptionButtonValue(LONG id);

// Holds the caption element a dialog was given.
class CSiteUICaption {
 public:
  // Attaches the caption to the top of `host` at its width, titled
  // `standardTitle` (see CaptionTitle). Buttons given 1 are shown, those
  // given 0 hidden; a zero `flag` shows them disabled. False when the theme
  // has no caption (the dialog keeps its own).
  bool ApplyDialogCaption(HWND dialog, ISkinElement* host, DWORD flag, const std::wstring& standardTitle);
  ISkinElement* caption() const { return caption_.Get(); }

 private:
  ComPtr<ISkinElement> caption_;
};

}  // namespace velamen
