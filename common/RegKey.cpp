/*
 * Wraps the program's registry calls around one owned handle. Open and Create release the held key
 * before either keeps the new one or stays empty, so later calls on a failed key fail too. String
 * and binary reads ask the size first, read into a buffer that large, and retry while the value
 * keeps growing. Scalar reads check type and exact size before writing the output. Enumeration
 * ends at the first non-success status, and DeleteTree recurses through this class.
 */
#include "common/RegKey.h"

namespace velamen {
namespace {

// Longest key name the registry allows, plus the terminator.
constexpr DWORD kMaxKeyNameChars = 256;
// Longest value name the registry allows, plus the terminator.
constexpr DWORD kMaxValueNameChars = 16384;

}  // namespace

// The handle lands in a local and is moved in only on success; on failure the member is reset, so
// the previous key is released either way.
LONG RegKey::Open(HKEY root, const std::wstring& subkey, REGSAM access) noexcept {
  ScopedHKey opened;
  const LONG status = ::RegOpenKeyExW(root, subkey.c_str(), 0, access, opened.put());
  key_ = status == ERROR_SUCCESS ? std::move(opened) : ScopedHKey();
  return status;
}

LONG RegKey::Create(HKEY root, const std::wstring& subkey, REGSAM access) noexcept {
  ScopedHKey created;
  const LONG status = ::RegCreateKeyExW(root, subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                        nullptr, created.put(), nullptr);
  key_ = status == ERROR_SUCCESS ? std::move(created) : ScopedHKey();
  return status;
}

LONG RegKey::QueryValueInfo(const std::wstring& name, DWORD* type, DWORD* bytes) const noexcept {
  return ::RegQueryValueExW(key_.get(), name.c_str(), nullptr, type, nullptr, bytes);
}

LONG RegKey::ReadString(const std::wstring& name, std::wstring* out) const {
  DWORD type = 0;
  DWORD bytes = 0;
  // A failed size query, such as a missing value, is answered as is and leaves the output
  // untouched.
  LONG status = QueryValueInfo(name, &type, &bytes);
  // The value may grow between the size query and the read: retry a few times.
  for (int attempt = 0; attempt < 4 && status == ERROR_SUCCESS; ++attempt) {
    if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_UNSUPPORTED_TYPE;
    // One character beyond the reported bytes stays unwritten, since only `bytes` are offered.
    // Unterminated data still ends in a null: 10 bytes give a buffer of 6 characters.
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    DWORD size = bytes;
    status = ::RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                                &size);
    // `size` now holds the larger byte count the value needs, so the next attempt allocates that
    // much.
    if (status == ERROR_MORE_DATA) {
      bytes = size;
      status = ERROR_SUCCESS;
      continue;
    }
    if (status != ERROR_SUCCESS) return status;
    // Checked again because the value may have been rewritten with another type between the two
    // queries.
    if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_UNSUPPORTED_TYPE;
    // An odd byte count drops the half character: 7 bytes keep 3 characters. Then "ab\0\0" ends as
    // "ab".
    text.resize(size / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    *out = std::move(text);
    return ERROR_SUCCESS;
  }
  // Four attempts that all met a grown value answer ERROR_MORE_DATA; a failed first query answers
  // its own status.
  return status == ERROR_SUCCESS ? ERROR_MORE_DATA : status;
}

LONG RegKey::ReadDword(const std::wstring& name, DWORD* out) const noexcept {
  return ReadScalar(name, REG_DWORD, out);
}

LONG RegKey::ReadQword(const std::wstring& name, ULONGLONG* out) const noexcept {
  return ReadScalar(name, REG_QWORD, out);
}

template <typename T>
LONG RegKey::ReadScalar(const std::wstring& name, DWORD expectedType, T* out) const noexcept {
  DWORD type = 0;
  // Zero-initialised and copied out only after every check passes, so the output is untouched on
  // failure.
  T value{};
  DWORD size = sizeof(value);
  const LONG status =
      ::RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  // A larger value of another type answers ERROR_MORE_DATA: it is the wrong type either way.
  if (status == ERROR_MORE_DATA) return ERROR_UNSUPPORTED_TYPE;
  if (status != ERROR_SUCCESS) return status;
  // A REG_DWORD read through ReadQword fails on type. A value of the right type but shorter than T
  // fails on size.
  if (type != expectedType || size != sizeof(value)) return ERROR_UNSUPPORTED_TYPE;
  *out = value;
  return ERROR_SUCCESS;
}

LONG RegKey::ReadBinary(const std::wstring& name, std::vector<BYTE>* out) const {
  DWORD type = 0;
  DWORD bytes = 0;
  LONG status = QueryValueInfo(name, &type, &bytes);
  for (int attempt = 0; attempt < 4 && status == ERROR_SUCCESS; ++attempt) {
    std::vector<BYTE> data(bytes);
    DWORD size = bytes;
    status = ::RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, data.data(), &size);
    if (status == ERROR_MORE_DATA) {
      bytes = size;
      status = ERROR_SUCCESS;
      continue;
    }
    if (status != ERROR_SUCCESS) return status;
    // The value may have shrunk since the size query, so only the bytes actually written are kept.
    data.resize(size);
    *out = std::move(data);
    return ERROR_SUCCESS;
  }
  return status == ERROR_SUCCESS ? ERROR_MORE_DATA : status;
}

LONG RegKey::WriteString(const std::wstring& name, const std::wstring& value) const noexcept {
  // The size counts the terminator: "ab" writes 6 bytes.
  return ::RegSetValueExW(key_.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

LONG RegKey::WriteDword(const std::wstring& name, DWORD value) const noexcept {
  return ::RegSetValueExW(key_.get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof(value));
}

LONG RegKey::WriteQword(const std::wstring& name, ULONGLONG value) const noexcept {
  return ::RegSetValueExW(key_.get(), name.c_str(), 0, REG_QWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof(value));
}

LONG RegKey::WriteBinary(const std::wstring& name, const void* data, DWORD bytes) const noexcept {
  return ::RegSetValueExW(key_.get(), name.c_str(), 0, REG_BINARY, static_cast<const BYTE*>(data), bytes);
}

LONG RegKey::DeleteValue(const std::wstring& name) const noexcept {
  return ::RegDeleteValueW(key_.get(), name.c_str());
}

std::vector<std::wstring> RegKey::SubkeyNames() const {
  std::vector<std::wstring> names;
  wchar_t name[kMaxKeyNameChars];
  for (DWORD index = 0;; ++index) {
    DWORD length = kMaxKeyNameChars;
    const LONG status = ::RegEnumKeyExW(key_.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
    // Normally ERROR_NO_MORE_ITEMS; any other error also ends the list early without being
    // reported.
    if (status != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  return names;
}

std::vector<std::wstring> RegKey::ValueNames() const {
  std::vector<std::wstring> names;
  // 16384 wide characters are 32 KB, so this buffer lives in the string's heap storage and is
  // reused for every index.
  std::wstring name(kMaxValueNameChars, L'\0');
  for (DWORD index = 0;; ++index) {
    DWORD length = kMaxValueNameChars;
    const LONG status =
        ::RegEnumValueW(key_.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) break;
    names.emplace_back(name.data(), length);
  }
  return names;
}

LONG RegKey::DeleteTree(HKEY root, const std::wstring& subkey, REGSAM view) noexcept {
  RegKey key;
  // The view flag is passed on to every recursive open, so children are found in the same view as
  // their parent.
  LONG status = key.Open(root, subkey, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | DELETE | view);
  if (status != ERROR_SUCCESS) return status;
  // Index 0 again after each deletion: deleting shifts the enumeration.
  wchar_t child[kMaxKeyNameChars];
  for (;;) {
    DWORD length = kMaxKeyNameChars;
    // No child left at index 0 ends the loop, as does a failed enumeration.
    if (::RegEnumKeyExW(key.Get(), 0, child, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    // The open key serves as root with the child's bare name. The first failure stops the walk,
    // and the subtrees already deleted stay deleted.
    status = DeleteTree(key.Get(), std::wstring(child, length), view);
    if (status != ERROR_SUCCESS) return status;
  }
  key.Close();
  // RegDeleteKeyExW removes this key once the loop has found no subkeys left, and `view` selects
  // the same view as the open.
  return ::RegDeleteKeyExW(root, subkey.c_str(), view, 0);
}

}  // namespace velamen
