/*
 * Finds running processes by program file name and finds the icons of installed programs.
 * FindRunningProcesses and RunningProcessName each walk one Toolhelp snapshot through
 * ForEachProcess. The first collects every case-insensitive name match together with its full
 * image path; the second stops at the first entry with the given id. TerminateProcessById ends a
 * process with exit code 1. InstalledProgramIcon looks each program up under App Paths, checking
 * the current user before the machine.
 */
#include "suite/scourer/AppProcesses.h"

#include <shellapi.h>
#include <tlhelp32.h>

#include "common/CaseInsensitive.h"
#include "common/RegKey.h"
#include "common/UniqueHandle.h"

namespace velamen::scourer {
namespace {

constexpr wchar_t kAppPathsKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

bool IsOneOf(const std::vector<std::wstring>& programs, std::wstring_view name) {
  for (const std::wstring& program : programs) {
    if (EqualsIgnoringCase(program, name)) return true;
  }
  return false;
}

std::wstring ProgramPath(DWORD processId) {
  ScopedHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process) return {};
  // 32768 characters covers the longest extended-length path; length goes in as the buffer size
  // and comes back as the characters written, without the terminator.
  std::wstring path(32768, L'\0');
  DWORD length = static_cast<DWORD>(path.size());
  if (!::QueryFullProcessImageNameW(process.get(), 0, path.data(), &length)) return {};
  path.resize(length);
  return path;
}

// Calls visit(entry) for every process until it answers false.
template <typename Visit>
void ForEachProcess(Visit visit) {
  ScopedHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry)) {
    if (!visit(entry)) return;
  }
}

}  // namespace

std::vector<RunningProcess> FindRunningProcesses(const std::vector<std::wstring>& programs) {
  std::vector<RunningProcess> found;
  ForEachProcess([&](const PROCESSENTRY32W& entry) {
    if (IsOneOf(programs, entry.szExeFile)) {
      // path stays empty when the process cannot be opened or queried.
      found.push_back({entry.th32ProcessID, entry.szExeFile, ProgramPath(entry.th32ProcessID)});
    }
    return true;
  });
  return found;
}

std::optional<std::wstring> RunningProcessName(DWORD processId) {
  std::optional<std::wstring> name;
  ForEachProcess([&](const PROCESSENTRY32W& entry) {
    if (entry.th32ProcessID != processId) return true;
    name = entry.szExeFile;
    return false;
  });
  return name;
}

bool TerminateProcessById(DWORD processId) {
  ScopedHandle process(::OpenProcess(PROCESS_TERMINATE, FALSE, processId));
  return process && ::TerminateProcess(process.get(), 1);
}

HICON InstalledProgramIcon(const std::vector<std::wstring>& programs) {
  for (const std::wstring& program : programs) {
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
      RegKey key;
      std::wstring path;
      if (key.Open(root, kAppPathsKey + program, KEY_QUERY_VALUE) != ERROR_SUCCESS ||
          key.ReadString(L"", &path) != ERROR_SUCCESS) {
        continue;
      }
      // The default value may be quoted: "\"C:\App\app.exe\"" becomes C:\App\app.exe.
      if (path.size() > 1 && path.front() == L'"' && path.back() == L'"') path = path.substr(1, path.size() - 2);
      HICON icon = nullptr;
      // Only the first icon, in its large form, is asked for; the first program and root that
      // yield one win.
      if (::ExtractIconExW(path.c_str(), 0, &icon, nullptr, 1) > 0 && icon != nullptr) return icon;
    }
  }
  return nullptr;
}

}  // namespace velamen::scourer
