/*
 * Shows one protection's switch and counter from the shared states and turns clicks on the switch
 * and link into state changes or calls on the page. Bind fills the fixed texts once and keeps the
 * switch, link and counter elements; Refresh redraws them from the states, and the page matches
 * click sources against them.
 */
#include "fileprotect/DataProtectItem.h"

#include "ui/ElementLookup.h"
#include "ui/SkinFormat.h"

namespace velamen {
namespace {

constexpr wchar_t kSwitchOn[] = L"IDI_BTN_ON";
constexpr wchar_t kSwitchOff[] = L"IDI_BTN_OFF";
constexpr wchar_t kCountOn[] = L"IDS_PRIVACY_PROTECT_COUNT";
constexpr wchar_t kCountOff[] = L"IDS_PRIVACY_PROTECT_COUNT_GRAY";
constexpr UINT kWarning = MB_OK | MB_ICONWARNING;

}  // namespace

CDataProtectItem::CDataProtectItem(const DataProtectRow& row, DataProtectionStates& states, ISkinRoot* uiRoot,
                                   IDataProtectItemCallback& callback)
    : row_(row), states_(states), uiRoot_(uiRoot), callback_(callback) {}

void CDataProtectItem::Bind(ISkinElement* element) {
  if (element == nullptr) return;
  if (ComPtr<ISkinElement> icon = FindDescendant(element, kDataProtectIconId)) icon->SetImage(row_.iconKey);
  if (ComPtr<ISkinElement> name = FindDescendant(element, kDataProtectNameId)) name->SetText(row_.nameKey);
  if (ComPtr<ISkinElement> description = FindDescendant(element, kDataProtectDescriptionId)) {
    description->SetText(row_.descriptionKey);
  }
  switch_ = FindDescendant(element, kDataProtectSwitchId);
  settings_ = FindDescendant(element, kDataProtectSettingsId);
  counter_ = FindDescendant(element, kDataProtectCountId);
  Refresh();
}

// Falls back to "%s" so a missing skin string still shows the bare count.
std::wstring CDataProtectItem::SkinString(const wchar_t* key) const {
  const wchar_t* text = uiRoot_ != nullptr ? uiRoot_->GetString(key) : nullptr;
  return text != nullptr ? text : L"%s";
}

void CDataProtectItem::Refresh() {
  const bool on = states_.IsOn(row_.kind);
  if (switch_) {
    switch_->SetImage(on ? kSwitchOn : kSwitchOff);
    switch_->Invalidate();
  }
  if (counter_) {
    counter_->SetText(FormatSkinText(SkinString(on ? kCountOn : kCountOff), {FormatProtectCount(states_.Count(row_.kind))})
                          .c_str());
  }
}

void CDataProtectItem::OnSwitchClicked() {
  // An unsupported protection only warns and changes nothing.
  if (!states_.IsSupported(row_.kind)) {
    callback_.ShowMessage(kUnsupportedSystemText, kWarning);
    return;
  }
  const bool on = states_.IsOn(row_.kind);
  // Only switching on is gated: turning on any protection but web anti-tracking needs file privacy
  // to be available, while turning off always goes through.
  if (!on && row_.kind != kWebAntiTrack && !states_.IsFilePrivacyAvailable()) {
    callback_.ShowMessage(kUpgradeText, kWarning);
    return;
  }
  states_.Switch(row_.kind, !on);
  Refresh();
  // The row redraws itself first; the page then updates its title.
  callback_.OnItemSwitched(row_.kind);
}

void CDataProtectItem::OnSettingsClicked() {
  // Other kinds have no settings, and the click does nothing.
  if (row_.kind == kWebAntiTrack) callback_.OpenAntiTrackSettings();
  else if (row_.kind == kFileProtect) callback_.OpenFilePrivacySettings();
}

}  // namespace velamen
