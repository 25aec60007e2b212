#pragma once
// One trace that an examination item found (a file, folder, URL or registry
// path that a fix deletes when the row is checked).
//
// Rows are shared: a trace examiner makes and lists them and the item that
// asked it lists the same rows until its next reset, so both hold them
// through DetailPtr and the last holder frees the row. A row is never freed
// while someone still reaches it through a DetailPtr.

#include <windows.h>

#include <memory>
#include <string>

namespace velamen {

class IDetail {
 public:
  virtual std::wstring GetText() const = 0;
  // What the row shows; also what a file-trace clean deletes.
  virtual std::wstring GetDisplayText() const = 0;
  virtual bool CanCheck() const = 0;  // !IsLocked()
  virtual ULONGLONG GetSize() const = 0;
  virtual bool IsLocked() const = 0;
  // May be called from any thread.
  virtual void SetChecked(bool checked) = 0;
  virtual bool IsChecked() const = 0;
  // Set on a bare row; the scanners that make rows clear it.
  virtual bool IsPlaceholder() const = 0;
  virtual std::wstring GetExtraText() const = 0;
  virtual int GetExtraValue() const = 0;
  virtual HRESULT Reserved10(LPARAM argument) = 0;
  virtual HRESULT Reserved11(LPARAM argument) = 0;
  virtual ~IDetail() = default;
};

using DetailPtr = std::shared_ptr<IDetail>;

}  // namespace velamen
