/*
 * An examination item that is risky at kLevelImportant while idle protection is off. Its fix
 * switches protection on and clears the risk.
 */
#include "privacycheck/IdleGuardExamItem.h"

#include <utility>

namespace velamen {
namespace {

constexpr int kKind = 7;
constexpr wchar_t kName[] = L"闲时防护";
constexpr wchar_t kIcon[] = L"IDR_ITEM_ICON_IDLE_PROTECT";
constexpr wchar_t kTitle[] = L"是否开启闲时防护功能";
constexpr wchar_t kDescription[] = L"空闲时间保护您的数据安全和防入侵";
constexpr wchar_t kTurnOnNow[] = L"立即开启";
constexpr wchar_t kIsOn[] = L"已开启";

}  // namespace

CIdleGuardExamItem::CIdleGuardExamItem(std::unique_ptr<IIdleProtection> protection)
    : CExamineItemBase(kId), protection_(std::move(protection)) {
  recommended_ = true;
  level_ = kLevelImportant;
  kind_ = kKind;
  name_ = kName;
  fullName_ = kName;
  icon_ = kIcon;
  title_ = kTitle;
  SetDescription(kDescription);
}

HRESULT CIdleGuardExamItem::Scan() {
  // Each scan reads the state again, so protection switched on elsewhere reads 0 at the next scan.
  risk_ = protection_->IsOn() ? 0 : kLevelImportant;
  return S_OK;
}

HRESULT CIdleGuardExamItem::Fix() {
  // On failure, risk_ and fixed_ keep their values.
  if (!protection_->Switch(true)) return E_FAIL;
  fixed_ = true;
  risk_ = 0;
  return S_OK;
}

// The action text follows risk_, so a successful Fix changes it at once.
std::wstring CIdleGuardExamItem::GetActionText() const { return risk_ != 0 ? kTurnOnNow : kIsOn; }

}  // namespace velamen
