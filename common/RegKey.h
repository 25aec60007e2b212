#pragma once
// The one registry key type. Every registry access of the program goes
// through it: open or create in a chosen view (pass KEY_WOW64_64KEY or
// KEY_WOW64_32KEY in `access`), typed reads that leave the output untouched
// on failure, typed writes, enumeration and depth-first tree deletion.
// Status-returning members answer the Win32 error code (ERROR_SUCCESS = 0).

#include <windows.h>

#include <string>
#include <vector>

#include "common/UniqueHandle.h"

namespace velamen {

class RegKey {
 public:
  RegKey() noexcept = default;
  RegKey(RegKey&&) noexcept = default;
  RegKey& operator=(RegKey&&) noexcept = default;

  // Opens an existing key. On failure the object holds no key.
  [[nodiscard]] LONG Open(HKEY root, const std::wstring& subkey, REGSAM access) noexcept;
  // Opens the key, creating it (and missing parents) when it does not exist.
  [[nodiscard]] LONG Create(HKEY root, const std::wstring& subkey, REGSAM access) noexcept;
  void Close() noexcept { key_.reset(); }

  bool Valid() const noexcept { return key_.valid(); }
  HKEY Get() const noexcept { return key_.get(); }

  // REG_SZ or REG_EXPAND_SZ (not expanded); data without its terminator is
  // accepted, trailing terminators are dropped.
  [[nodiscard]] LONG ReadString(const std::wstring& name, std::wstring* out) const;
  [[nodiscard]] LONG ReadDword(const std::wstring& name, DWORD* out) const noexcept;
  // Answers ERROR_UNSUPPORTED_TYPE unless the value's type is REG_QWORD.
  [[nodiscard]] LONG ReadQword(const std::wstring& name, ULONGLONG* out) const noexcept;
  [[nodiscard]] LONG ReadBinary(const std::wstring& name, std::vector<BYTE>* out) const;
  // Type and size of a value without its data.
  [[nodiscard]] LONG QueryValueInfo(const std::wstring& name, DWORD* type, DWORD* bytes) const noexcept;

  [[nodiscard]] LONG WriteString(const std::wstring& name, const std::wstring& value) const noexcept;
  [[nodiscard]] LONG WriteDword(const std::wstring& name, DWORD value) const noexcept;
  [[nodiscard]] LONG WriteQword(const std::wstring& name, ULONGLONG value) const noexcept;
  [[nodiscard]] LONG WriteBinary(const std::wstring& name, const void* data, DWORD bytes) const noexcept;
  LONG DeleteValue(const std::wstring& name) const noexcept;

  // Names in enumeration order; an unreadable key lists nothing.
  std::vector<std::wstring> SubkeyNames() const;
  std::vector<std::wstring> ValueNames() const;

  // Deletes `subkey` of `root` with everything below it, depth first, in the
  // view given by `view` (0, KEY_WOW64_64KEY or KEY_WOW64_32KEY). Answers the
  // last registry error, ERROR_SUCCESS when the whole tree is gone.
  static LONG DeleteTree(HKEY root, const std::wstring& subkey, REGSAM view) noexcept;

 private:
  template <typename T>
  LONG ReadScalar(const std::wstring& name, DWORD expectedType, T* out) const noexcept;

  ScopedHKey key_;
};

}  // namespace velamen
