/*
 * Builds the page's rows from a fixed table, keeping only the protections the service reports as
 * supported, and drives each row's switch. A click reads the state, lets the callback decline,
 * switches to the opposite state, then reads the state again. The button image comes from that
 * second read, so it shows what the service reports rather than what was asked for.
 */
#include "guard/GuardStateItem.h"

namespace velamen {
namespace {

constexpr wchar_t kCameraSettingsLink[] = L"[.]color=rgb(0,102,153)[/.]防护设置";

}  // namespace

const std::vector<GuardStateRow>& GuardStateRows() {
  static const std::vector<GuardStateRow> rows = {
      {kNetworkProtection, L"IDS_ITEM_NET_PROTECT_NAME", L"IDS_ITEM_NET_PROTECT_DESC", L"IDI_ITEM_ANTI_HACK"},
      {kCameraProtection, L"IDS_ITEM_CAMERA_PROTECT_NAME", L"IDS_ITEM_CAMERA_PROTECT_DESC",
       L"IDI_ITEM_CAMARA_PROTECT"},
      {kLanProtection, L"IDS_ITEM_LOCALNET_PROTECT_NAME", L"IDS_ITEM_LOCALNET_PROTECT_DESC", L"IDI_ITEM_LAN_PROTECT"},
  };
  return rows;
}

CGuardStateItem::CGuardStateItem(const GuardStateRow& row, ProtectionStateService& service,
                                 IGuardStateItemCallback* callback)
    : row_(row), service_(service), callback_(callback) {
  // The settings link is chosen once, when the row is built, so a plug-in update afterwards does
  // not change an existing row's link.
  if (row.kind == kCameraProtection && service.IsNewCameraPlugin()) settingsLinkText_ = kCameraSettingsLink;
}

const wchar_t* CGuardStateItem::SwitchImage() {
  return service_.IsOn(row_.kind) ? kSwitchOnImage : kSwitchOffImage;
}

void CGuardStateItem::BindSwitchButton(ISkinElement* button) { switchButton_ = ComPtr<ISkinElement>(button); }

void CGuardStateItem::RefreshSwitch() {
  if (switchButton_) switchButton_->SetImage(SwitchImage());
}

void CGuardStateItem::OnSwitchClicked() {
  const bool on = service_.IsOn(row_.kind);
  // A null callback declines every click: nothing is switched and nothing is announced.
  if (callback_ == nullptr || !callback_->BeforeSwitch(row_.kind, on)) return;
  service_.Switch(row_.kind, !on);
  const bool newOn = service_.IsOn(row_.kind);
  callback_->AfterSwitch(row_.kind, newOn);
  if (switchButton_) switchButton_->SetImage(newOn ? kSwitchOnImage : kSwitchOffImage);
}

std::vector<std::unique_ptr<CGuardStateItem>> BuildGuardStateItems(ProtectionStateService& service,
                                                                    IGuardStateItemCallback* callback) {
  std::vector<std::unique_ptr<CGuardStateItem>> items;
  for (const GuardStateRow& row : GuardStateRows()) {
    // Support is asked once per row when the rows are built; a protection that becomes supported
    // later gets no row until the rows are built again.
    if (service.RawState(row.kind) == kProtectionUnsupported) continue;
    items.push_back(std::make_unique<CGuardStateItem>(row, service, callback));
  }
  return items;
}

}  // namespace velamen
