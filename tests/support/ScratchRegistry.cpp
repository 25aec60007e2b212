/*
 * Builds per-object scratch keys under the real HKEY_CURRENT_USER and overrides both predefined
 * hives onto them, setting ok_ only when both overrides took. The destructor undoes the overrides
 * before closing the keys and deleting the whole scratch tree.
 */
#include "tests/support/ScratchRegistry.h"

#include <atomic>

namespace velamen::test {
namespace {

const wchar_t kScratchParent[] = L"Software\\VelamenTests";

ScopedHKey CreateKey(const std::wstring& path) {
  ScopedHKey key;
  // A key that cannot be created is left empty, which the constructor then checks.
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, key.put(), nullptr) != ERROR_SUCCESS) {
    key.reset();
  }
  return key;
}

}  // namespace

ScratchRegistry::ScratchRegistry() {
  static std::atomic<unsigned> serial{0};
  // For example Software\VelamenTests\1234_0, unique per process and per object.
  root_ = std::wstring(kScratchParent) + L"\\" + std::to_wstring(::GetCurrentProcessId()) + L"_" +
          std::to_wstring(serial++);
  // Not volatile: a volatile parent refuses the ordinary keys tests create below it.
  machine_ = CreateKey(root_ + L"\\HKLM");
  user_ = CreateKey(root_ + L"\\HKCU");
  if (!machine_ || !user_) return;
  if (::RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine_.get()) != ERROR_SUCCESS) return;
  // If the user hive cannot be redirected, the machine override is undone so neither hive stays
  // half redirected.
  if (::RegOverridePredefKey(HKEY_CURRENT_USER, user_.get()) != ERROR_SUCCESS) {
    ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    return;
  }
  ok_ = true;
}

ScratchRegistry::~ScratchRegistry() {
  if (ok_) {
    ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  }
  machine_.reset();
  user_.reset();
  ::RegDeleteTreeW(HKEY_CURRENT_USER, root_.c_str());
}

}  // namespace velamen::test
