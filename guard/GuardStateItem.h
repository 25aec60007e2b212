#pragma once
// The rows of the intrusion-protection page: one CGuardStateItem per
// protection the machine supports, each with its texts, icon and switch. The
// page builds a row's elements from what the row names and binds its switch
// button; the row handles the clicks on that button.

#include <memory>
#include <string>
#include <vector>

#include "common/ComPtr.h"
#include "guard/ProtectionStateService.h"
#include "suite/skinhost/SkinHost.h"

namespace velamen {

// The command a row's switch button sends (notification 0).
inline constexpr UINT kGuardSwitchCommand = 1167;

inline constexpr wchar_t kSwitchOnImage[] = L"IDI_BTN_ON";
inline constexpr wchar_t kSwitchOffImage[] = L"IDI_BTN_OFF";

// Implemented by the page.
class IGuardStateItemCallback {
 public:
  // Operation 0: whether the row may switch the protection, now `on`.
  virtual bool BeforeSwitch(int kind, bool on) = 0;
  // Operation 1: the protection was switched; `on` is its state read anew.
  virtual void AfterSwitch(int kind, bool on) = 0;

 protected:
  ~IGuardStateItemCallback() = default;
};

// One row of the fixed table: its kind and skin keys.
struct GuardStateRow {
  ProtectionKind kind;
  const wchar_t* nameKey;
  const wchar_t* descriptionKey;
  const wchar_t* iconKey;
};

// The table in display order.
const std::vector<GuardStateRow>& GuardStateRows();

class CGuardStateItem {
 public:
  // `service` and `callback` (may be null) outlive the row.
  CGuardStateItem(const GuardStateRow& row, ProtectionStateService& service, IGuardStateItemCallback* callback);
  CGuardStateItem(const CGuardStateItem&) = delete;
  CGuardStateItem& operator=(const CGuardStateItem&) = delete;

  int kind() const { return row_.kind; }
  const GuardStateRow& row() const { return row_; }
  // The camera row's settings link while the newer camera plug-in is
  // present; empty otherwise.
  const std::wstring& settingsLinkText() const { return settingsLinkText_; }

  // The switch image for the protection's state, read anew.
  const wchar_t* SwitchImage();
  // The page's switch button element; the row sets its image.
  void BindSwitchButton(ISkinElement* button);
  bool IsSwitchButton(const ISkinElement* element) const {
    return element != nullptr && element == switchButton_.Get();
  }
  void RefreshSwitch();

  // A click on the switch: the page may decline; otherwise the protection
  // is switched and the page told its state as read afterwards.
  void OnSwitchClicked();

 private:
  GuardStateRow row_;
  ProtectionStateService& service_;
  IGuardStateItemCallback* callback_;  // not owned; null switches nothing
  std::wstring settingsLinkText_;
  ComPtr<ISkinElement> switchButton_;
};

// A row for every protection of the table the machine supports, in order.
std::vector<std::unique_ptr<CGuardStateItem>> BuildGuardStateItems(ProtectionStateService& service,
                                                                    IGuardStateItemCallback* callback);

}  // namespace velamen
