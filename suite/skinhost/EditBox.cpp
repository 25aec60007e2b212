// Edit box operations of Element (kind "edit"). The EDIT child window itself
// is created and placed by the host window after layout.
#include "suite/skinhost/Element.h"

#include <commctrl.h>

namespace velamen::skinhost {

void __stdcall Element::SetCueText(LPCWSTR hint) {
  cue_ = hint ? hint : L"";
  if (edit_) ::SendMessageW(edit_.get(), EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(cue_.c_str()));
  MarkDirty();
}

void __stdcall Element::SetLimit(UINT characters) {
  limit_ = characters;
  if (edit_) ::SendMessageW(edit_.get(), EM_LIMITTEXT, limit_, 0);
}

void __stdcall Element::Focus() {
  if (edit_) ::SetFocus(edit_.get());
}

void __stdcall Element::SelectAll() {
  if (edit_) ::SendMessageW(edit_.get(), EM_SETSEL, 0, -1);
}

}  // namespace velamen::skinhost
