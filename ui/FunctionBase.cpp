/*
 * Implements the behaviour shared by function pages: a root element created once in the UI root,
 * and a content element created once under the page root. Both are shown and hidden together and
 * handed out with an added reference.
 */
#include "ui/FunctionBase.h"

namespace velamen {
namespace {

ISkinElement* AddRefed(const ComPtr<ISkinElement>& element) {
  if (element) element->AddRef();
  return element.Get();
}

void SetShown(const ComPtr<ISkinElement>& element, bool show) {
  if (!element) return;
  // The first argument adds styles and the second removes them.
  if (show) element->ModifyStyle(kSkinStyleVisible, 0);
  else element->ModifyStyle(0, kSkinStyleVisible);
}

}  // namespace

CFunctionBase::CFunctionBase(ISkinRoot* uiRoot, std::wstring name, std::wstring title, HBITMAP tabIcon)
    : uiRoot_(uiRoot), name_(std::move(name)), title_(std::move(title)), tabIcon_(tabIcon) {}

void CFunctionBase::Show(bool show) {
  SetShown(root_, show);
  SetShown(content_, show);
  if (show) OnShow();
}

// A page whose root was never created counts as hidden.
bool CFunctionBase::IsHidden() { return !root_ || !root_->HasStyle(kSkinStyleVisible); }

void CFunctionBase::CreateRoot(LPCWSTR themeName) {
  if (root_ || uiRoot_ == nullptr) return;
  if (FAILED(uiRoot_->CreateElement(L"container", 0, root_.Put()))) return;
  root_->SetAttribute(L"theme", themeName);
}

ISkinElement* CFunctionBase::GetRootElement() { return AddRefed(root_); }
ISkinElement* CFunctionBase::GetContentElement() { return AddRefed(content_); }

void CFunctionBase::CreateContent(ISkinRoot* uiRoot, ISkinElement* pageRoot, void* reserved) {
  if (pageRoot == nullptr || content_) return;
  if (FAILED(pageRoot->CreateChild(L"container", 0, content_.Put()))) return;
  content_->SetAttribute(L"theme", L"default");
  RECT area{};
  pageRoot->GetRect(&area);
  content_->SetRect(0, 0, area.right - area.left, area.bottom - area.top, kAnchorAll);
  OnCreatePage(uiRoot, content_.Get(), reserved);
  // Set whatever OnCreatePage answers, while a failed CreateChild leaves it false so that a later
  // Create tries again.
  created_ = true;
}

}  // namespace velamen
