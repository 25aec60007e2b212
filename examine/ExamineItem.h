#pragma once
// One check of an examination: scanned for a privacy problem, fixed to remove
// it. Pages and concrete items rely on the order of these operations.
//
// Threads: the examination manager's worker calls Reset, Scan and Fix during
// a run; the page reads an item on the UI thread between runs, in the
// handlers of the begin messages and after the item's end message. Cancel
// comes from the UI thread while the worker scans.

#include <windows.h>

#include <string>

#include "examine/Detail.h"

namespace velamen {

// An item's level: the weight of a problem it finds.
inline constexpr int kLevelOptional = 1;
inline constexpr int kLevelImportant = 2;

class IExamineItem {
 public:
  virtual std::wstring GetName() const = 0;
  virtual std::wstring GetFullName() const = 0;
  // A key into the skin's resources.
  virtual std::wstring GetIcon() const = 0;
  virtual std::wstring GetSoftId() const = 0;
  virtual HRESULT Scan() = 0;
  virtual HRESULT Fix() = 0;
  virtual int GetKind() const = 0;
  virtual void Reset() = 0;
  virtual bool IsSafe() const = 0;
  virtual bool IsFixed() const = 0;
  virtual void SetChecked(bool checked, bool applyToDetails) = 0;
  virtual bool IsChecked() const = 0;
  virtual void SetDefaultChecked(bool value) = 0;
  virtual bool GetDefaultChecked() const = 0;
  virtual bool HasDetails() const = 0;
  virtual int GetDetailCount() const = 0;
  // Null when index is out of range. The row stays valid for as long as the
  // caller holds it, even after the item drops it.
  virtual DetailPtr GetDetail(int index) const = 0;
  virtual void AddDetail(DetailPtr detail) = 0;
  // Asks a running Scan to end early.
  virtual void Cancel() = 0;
  virtual int GetId() const = 0;
  virtual bool IsRecommended() const = 0;
  // kLevelOptional or kLevelImportant.
  virtual int GetLevel() const = 0;
  virtual std::wstring GetTitle() const = 0;
  // The result line under the title; may hold skin markup.
  virtual std::wstring GetDescription() const = 0;
  // 0 when no problem was found, else the level of the problem found.
  virtual int GetRisk() const = 0;
  virtual std::wstring GetActionText() const = 0;
  virtual bool NeedsFix() const = 0;
  virtual HRESULT Invoke(LPARAM argument) = 0;
  virtual bool HasResult() const = 0;
  virtual ~IExamineItem() = default;
};

}  // namespace velamen
