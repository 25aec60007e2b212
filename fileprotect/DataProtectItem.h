#pragma once
// One row of the data-protection page: a protection with its switch, the
// count of what it has done and its settings link. The page builds the
// row's elements (DataProtectItem.xml) and binds them; the row shows the
// protection's state and handles clicks on its switch and link.
//
// UI thread only.

#include <windows.h>

#include "common/ComPtr.h"
#include "fileprotect/DataProtectionRules.h"
#include "fileprotect/DataProtectionStates.h"
#include "suite/skinhost/SkinHost.h"

namespace velamen {

// Elements of a row.
inline constexpr LONG kDataProtectSwitchId = 1201;
inline constexpr LONG kDataProtectSettingsId = 1304;
inline constexpr LONG kDataProtectCountId = 1470;
inline constexpr LONG kDataProtectIconId = 1471;
inline constexpr LONG kDataProtectNameId = 1472;
inline constexpr LONG kDataProtectDescriptionId = 1473;

inline constexpr wchar_t kUnsupportedSystemText[] = L"此项防护功能不支持当前系统！";
inline constexpr wchar_t kUpgradeText[] = L"当前版本暂不支持此功能，请升级QorSafeGuard后使用！";

// Implemented by the page.
class IDataProtectItemCallback {
 public:
  // Operation 0: the skinned message box over the page; its answer.
  virtual int ShowMessage(const wchar_t* text, UINT type) = 0;
  // Operation 1: the row switched its protection.
  virtual void OnItemSwitched(DataProtectKind kind) = 0;
  // Operation 2: web anti-tracking's settings (the anti-tracking window).
  virtual void OpenAntiTrackSettings() = 0;
  // Operation 3: file protection's settings (the rules refreshed first).
  virtual void OpenFilePrivacySettings() = 0;

 protected:
  ~IDataProtectItemCallback() = default;
};

class CDataProtectItem {
 public:
  // `states`, `uiRoot` and `callback` outlive the row.
  CDataProtectItem(const DataProtectRow& row, DataProtectionStates& states, ISkinRoot* uiRoot,
                   IDataProtectItemCallback& callback);
  CDataProtectItem(const CDataProtectItem&) = delete;
  CDataProtectItem& operator=(const CDataProtectItem&) = delete;

  const DataProtectRow& row() const { return row_; }

  // Fills the row's elements from the table and binds its switch, link and counter.
  void Bind(ISkinElement* element);
  bool IsSwitch(const ISkinElement* element) const { return element != nullptr && element == switch_.Get(); }
  bool IsSettingsLink(const ISkinElement* element) const {
    return element != nullptr && element == settings_.Get();
  }

  // Shows the switch and the counter as the protection stands now.
  void Refresh();
  void OnSwitchClicked();
  void OnSettingsClicked();

 private:
  std::wstring SkinString(const wchar_t* key) const;

  DataProtectRow row_;
  DataProtectionStates& states_;
  ISkinRoot* uiRoot_;  // not owned
  IDataProtectItemCallback& callback_;
  ComPtr<ISkinElement> switch_;
  ComPtr<ISkinElement> settings_;
  ComPtr<ISkinElement> counter_;
};

}  // namespace velamen
