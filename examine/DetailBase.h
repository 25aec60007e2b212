#pragma once
// The plain detail row: texts fixed when the row is made, a checked flag the
// user and the item toggle.

#include <atomic>
#include <string>
#include <utility>

#include "examine/Detail.h"

namespace velamen {

class CDetailBase : public IDetail {
 public:
  CDetailBase(std::wstring text, std::wstring displayText)
      : text_(std::move(text)), displayText_(std::move(displayText)) {}

  std::wstring GetText() const override { return text_; }
  std::wstring GetDisplayText() const override { return displayText_; }
  bool CanCheck() const override { return !locked_; }
  ULONGLONG GetSize() const override { return 0; }
  bool IsLocked() const override { return locked_; }
  void SetChecked(bool checked) override { checked_ = checked; }
  bool IsChecked() const override { return checked_; }
  bool IsPlaceholder() const override { return placeholder_; }
  std::wstring GetExtraText() const override { return extraText_; }
  int GetExtraValue() const override { return extraValue_; }
  HRESULT Reserved10(LPARAM) override { return E_NOTIMPL; }
  HRESULT Reserved11(LPARAM) override { return E_NOTIMPL; }

  // For the maker, before the row is shared.
  void SetExtraText(std::wstring text) { extraText_ = std::move(text); }
  void SetPlaceholder(bool placeholder) { placeholder_ = placeholder; }

 protected:
  std::wstring text_;
  std::wstring displayText_;
  bool locked_ = false;
  // Written by the UI thread while a worker may clean by it.
  std::atomic<bool> checked_{false};
  std::wstring extraText_;
  int extraValue_ = 0;
  bool placeholder_ = true;
};

}  // namespace velamen
