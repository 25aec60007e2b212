#include "common/OsVersion.h"

#include <string>

#include "common/OsVersionRule.h"
#include "common/SystemFolders.h"
#include "common/UniqueHandle.h"
#include "common/VersionApi.h"
#include "common/Wow64.h"
#include "common/DllEntry.h"

namespace velamen {

bool ReadKernelFileVersion(VS_FIXEDFILEINFO* info) {
  const std::wstring path =
      SystemWindowsFolderPath(IsWow64() ? L"SysNative\\ntoskrnl.exe" : L"System32\\ntoskrnl.exe");
  if (path.empty()) return false;
  const ScopedModule kernel(::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  if (!kernel) return false;
  HRSRC resource = ::FindResourceW(kernel.get(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16));
  const DWORD size = resource ? ::SizeofResource(kernel.get(), resource) : 0;
  HGLOBAL loaded = size ? ::LoadResource(kernel.get(), resource) : nullptr;  // not owned: part of the module
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  if (data == nullptr) return false;
  // VerQueryValueW may write into the block it parses: hand it a copy.
  std::string copy(static_cast<const char*>(data), size);
  return QueryFixedVersion(copy.data(), info);
}

namespace {

using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOEXW*);

OSVERSIONINFOEXW EmptyRecord() noexcept {
  OSVERSIONINFOEXW record = {};
  record.dwOSVersionInfoSize = sizeof(record);
  return record;
}

bool QueryRtlVersion(OSVERSIONINFOEXW* record) noexcept {
  const DllEntry<RtlGetVersionFn> rtlGetVersion(::GetModuleHandleW(L"ntdll"), "RtlGetVersion");  // always loaded
  return rtlGetVersion.CallOr(LONG{-1}, record) == 0;
}

EffectiveOsVersion ComputeEffectiveOsVersion() {
  EffectiveOsVersion result = {EmptyRecord(), false};
  ::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&result.record));
  // 64-bit XP and Server 2003 have no version shim to see through, and
  // "SysNative" is missing there without a hotfix: the record is final.
  if (result.record.dwMajorVersion == 5 && IsWow64()) return result;

  OSVERSIONINFOEXW rtl = EmptyRecord();
  if (QueryRtlVersion(&rtl)) TakeNewerOsVersion(result.record, rtl);

  VS_FIXEDFILEINFO kernel = {};
  if (ReadKernelFileVersion(&kernel)) result.kernelOverride = ApplyKernelVersion(result.record, kernel);
  return result;
}

}  // namespace

const EffectiveOsVersion& GetEffectiveOsVersion() noexcept {
  // A function-local static is initialised once, other threads waiting on
  // its lock meanwhile.
  static const EffectiveOsVersion version = ComputeEffectiveOsVersion();
  return version;
}

const OSVERSIONINFOEXW& GetOsVersion() noexcept { return GetEffectiveOsVersion().record; }

bool IsVersion5_2() noexcept {
  static const bool answer = GetOsVersion().dwMajorVersion == 5 && GetOsVersion().dwMinorVersion == 2;
  return answer;
}

bool IsVistaOrLater() noexcept { return GetOsVersion().dwMajorVersion >= 6; }

bool IsWin10OrLater() noexcept {
  static const bool answer = GetOsVersion().dwMajorVersion >= 10;
  return answer;
}

}  // namespace velamen
