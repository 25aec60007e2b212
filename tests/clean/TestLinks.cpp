/*
 * Makes folder and file links for the link tests. It tries, in turn, the system's symbolic link,
 * then a junction built by hand from a mount-point reparse buffer (folders only), then, under
 * Wine, a host symbolic link made by running the host's ln. LinkFolder and LinkFile stop at the
 * first way whose link can then be seen. Remember records each link made so the destructor can
 * remove it as the link itself. Host commands give no process to wait on, so their end is found by
 * watching the link's parent folder for name changes until a check holds or a timeout passes.
 */
#include "tests/clean/TestLinks.h"

#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <functional>

#include "common/UniqueHandle.h"
#include "common/Utf8Text.h"

namespace velamen::test {
namespace {

#ifndef SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
// The flag value used where the SDK headers lack it; with it CreateSymbolicLinkW may make a link
// without the symbolic-link privilege on systems that accept the flag.
#define SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE 0x2
#endif

// Traits for UniqueHandle over change-notification handles. Both null and INVALID_HANDLE_VALUE
// count as no handle, and a valid one is closed with FindCloseChangeNotification rather than
// CloseHandle.
struct ChangeNotificationTraits {
  using Handle = HANDLE;
  static Handle Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static bool IsValid(Handle h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(Handle h) noexcept { ::FindCloseChangeNotification(h); }
};
using ScopedChangeNotification = UniqueHandle<ChangeNotificationTraits>;

// Milliseconds one host command has to show its effect in the watched folder; RunHostProgram
// reports failure once they pass.
constexpr DWORD kHostCommandTimeoutMs = 20000;

// A link counts as made only when the entry now carries the reparse-point attribute; a path that
// cannot be read counts as not one.
bool IsReparsePoint(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Whether the folder lists the name, whatever the entry points at.
bool IsListed(const std::wstring& path) {
  WIN32_FIND_DATAW data;
  // FindFirstFileW takes the entry from the folder listing without opening what it points at, so a
  // dangling or host link still counts as listed; the find handle closes when the temporary goes.
  return ScopedFindHandle(::FindFirstFileW(path.c_str(), &data)).valid();
}

// Everything before the last backslash; with no backslash, npos makes substr return the whole
// path.
std::wstring ParentOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

// Each attempt's reported success is checked with IsReparsePoint, and only a visible reparse point
// is accepted.
LinkKind SystemSymbolicLink(const std::wstring& link, const std::wstring& target, bool folder) {
  const DWORD kind = folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
  // Older systems refuse the unprivileged flag itself.
  for (DWORD flags : {kind | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE, kind}) {
    // When the first flags fail or make nothing visible, the loop retries with the plain kind
    // alone.
    if (::CreateSymbolicLinkW(link.c_str(), target.c_str(), flags) && IsReparsePoint(link)) {
      return LinkKind::kSymbolicLink;
    }
  }
  return LinkKind::kNone;
}

// The mount-point layout of a reparse buffer.
struct MountPointBuffer {
  // The first three fields form the 8-byte header that DeviceIoControl's size adds on top of
  // reparseDataLength.
  DWORD reparseTag;
  WORD reparseDataLength;
  WORD reserved;
  // The four name offsets and lengths are byte counts into pathBuffer; together they take the 8
  // bytes that reparseDataLength starts with.
  WORD substituteNameOffset;
  WORD substituteNameLength;
  WORD printNameOffset;
  WORD printNameLength;
  // Holds the substitute name, a null, then the print name and its null, all within 1024 wide
  // characters.
  wchar_t pathBuffer[1024];
};

// Creates an empty folder and turns it into a mount point aimed at target; on any failure the
// folder is removed again, leaving the link path free.
LinkKind Junction(const std::wstring& link, const std::wstring& target) {
  if (!::CreateDirectoryW(link.c_str(), nullptr)) return LinkKind::kNone;
  bool made = false;
  {
    // FILE_FLAG_OPEN_REPARSE_POINT makes the call act on the folder itself, and
    // FILE_FLAG_BACKUP_SEMANTICS is needed to open a folder at all. The enclosing block closes the
    // handle before the check and the RemoveDirectoryW below.
    const ScopedHandle folder(::CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                            FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const std::wstring substitute = L"\\??\\" + target;
    MountPointBuffer buffer{};
    // Both names and their two nulls must fit. A 20-character target gives a 24-character
    // substitute and needs 24 + 20 + 2 = 46 of the 1024 characters.
    if (folder && substitute.size() + target.size() + 2 < ARRAYSIZE(buffer.pathBuffer)) {
      buffer.reparseTag = IO_REPARSE_TAG_MOUNT_POINT;
      buffer.substituteNameLength = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
      // substituteNameOffset stays 0 from the value initialisation. The print name starts one null
      // after the substitute: a 24-character substitute takes 48 bytes, so the offset is 50.
      buffer.printNameOffset = static_cast<WORD>(buffer.substituteNameLength + sizeof(wchar_t));
      buffer.printNameLength = static_cast<WORD>(target.size() * sizeof(wchar_t));
      std::memcpy(buffer.pathBuffer, substitute.c_str(), buffer.substituteNameLength);
      // The print name's terminating null, like the substitute's, comes from the zeroed buffer.
      std::memcpy(reinterpret_cast<char*>(buffer.pathBuffer) + buffer.printNameOffset, target.c_str(),
                  buffer.printNameLength);
      // With offset 50 and a 20-character print name this is 8 + 50 + 40 + 2 = 100 bytes: the four
      // name fields and both names with their nulls.
      buffer.reparseDataLength = static_cast<WORD>(8 + buffer.printNameOffset + buffer.printNameLength + 2);
      DWORD returned = 0;
      // The size passed is reparseDataLength plus the 8-byte header.
      made = ::DeviceIoControl(folder.get(), FSCTL_SET_REPARSE_POINT, &buffer, buffer.reparseDataLength + 8, nullptr,
                               0, &returned, nullptr) != FALSE;
    }
  }
  // Accepted only if the folder now reads as a reparse point; otherwise the plain folder made
  // above is removed.
  if (made && IsReparsePoint(link)) return LinkKind::kJunction;
  ::RemoveDirectoryW(link.c_str());
  return LinkKind::kNone;
}

// Wine's own exports that map paths between its drives and the host.
using UnixFileNameFn = char*(__cdecl*)(const wchar_t*);
using DosFileNameFn = wchar_t*(__cdecl*)(const char*);

// Looks the name up among kernel32's exports; where it is absent, as outside Wine, the result is
// null and the callers return empty.
template <typename Function>
Function Kernel32Export(const char* name) {
  // Through a function type without parameters, which any other converts to.
  return reinterpret_cast<Function>(
      reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), name)));
}

// Wine is recognised by the wine_get_version export of its ntdll.
bool RunsOnWine() { return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// Maps a path on a Wine drive to its host path. Any failure gives an empty string, which
// RunHostProgram refuses as an argument.
std::wstring HostArgument(const std::wstring& dosPath) {
  const auto toUnix = Kernel32Export<UnixFileNameFn>("wine_get_unix_file_name");
  if (toUnix == nullptr) return {};
  char* unixPath = toUnix(dosPath.c_str());
  if (unixPath == nullptr) return {};
  const std::wstring wide = WideFromUtf8(unixPath);
  ::HeapFree(::GetProcessHeap(), 0, unixPath);
  return wide;
}

// The reverse mapping, so that CreateProcessW inside Wine can start a host program named by its
// host path.
std::wstring HostProgram(const char* unixPath) {
  const auto toDos = Kernel32Export<DosFileNameFn>("wine_get_dos_file_name");
  if (toDos == nullptr) return {};
  wchar_t* dosPath = toDos(unixPath);
  if (dosPath == nullptr) return {};
  std::wstring program = dosPath;
  ::HeapFree(::GetProcessHeap(), 0, dosPath);
  return program;
}

// Starts a host program and waits, on changes of `watched`, until `done`
// holds. Wine starts host programs without a handle to wait on.
bool RunHostProgram(const char* unixProgram, const std::vector<std::wstring>& arguments, const std::wstring& watched,
                    const std::function<bool()>& done) {
  const std::wstring program = HostProgram(unixProgram);
  if (program.empty()) return false;
  std::wstring commandLine = L"\"" + program + L"\"";
  for (const std::wstring& argument : arguments) {
    // An empty argument means a path did not map, so the command is not run at all.
    if (argument.empty()) return false;
    commandLine += L" \"" + argument + L"\"";
  }
  // The watch starts before the process so that a quick change is not missed. It covers only file
  // and folder names directly in watched.
  const ScopedChangeNotification changes(
      ::FindFirstChangeNotificationW(watched.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME));
  if (!changes) return false;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
    return false;
  }
  const ULONGLONG deadline = ::GetTickCount64() + kHostCommandTimeoutMs;
  while (!done()) {
    const ULONGLONG now = ::GetTickCount64();
    if (now >= deadline) return false;
    // A timeout or failed wait ends the loop with one last check, so a change that landed just
    // before the deadline still counts.
    if (::WaitForSingleObject(changes.get(), static_cast<DWORD>(deadline - now)) != WAIT_OBJECT_0) return done();
    ::FindNextChangeNotification(changes.get());
  }
  return true;
}

// Only under Wine. It runs ln -s target link with both paths in host form and counts as done once
// the link's name is listed in its parent folder.
LinkKind HostSymbolicLink(const std::wstring& link, const std::wstring& target) {
  if (!RunsOnWine()) return LinkKind::kNone;
  const bool made = RunHostProgram("/bin/ln", {L"-s", HostArgument(target), HostArgument(link)}, ParentOf(link),
                                   [&] { return IsListed(link); });
  return made ? LinkKind::kHostSymbolicLink : LinkKind::kNone;
}

}  // namespace

// On kNone from all three ways, Remember records nothing.
LinkKind TestLinks::LinkFolder(const std::wstring& link, const std::wstring& target) {
  LinkKind kind = SystemSymbolicLink(link, target, true);
  if (kind == LinkKind::kNone) kind = Junction(link, target);
  if (kind == LinkKind::kNone) kind = HostSymbolicLink(link, target);
  return Remember(link, kind, true);
}

// Files have no junction form, so only the system and host symbolic links are tried.
LinkKind TestLinks::LinkFile(const std::wstring& link, const std::wstring& target) {
  LinkKind kind = SystemSymbolicLink(link, target, false);
  if (kind == LinkKind::kNone) kind = HostSymbolicLink(link, target);
  return Remember(link, kind, false);
}

LinkKind TestLinks::Remember(const std::wstring& link, LinkKind kind, bool folder) {
  if (kind != LinkKind::kNone) made_.push_back({link, kind, folder});
  return kind;
}

// Links no longer listed, such as ones a clean already removed, are skipped. RemoveDirectoryW and
// DeleteFileW remove a system link itself, not its target.
TestLinks::~TestLinks() {
  for (const Made& link : made_) {
    if (!IsListed(link.path)) continue;
    if (link.kind == LinkKind::kHostSymbolicLink) {
      // Wine would delete through the link; the host removes the link itself.
      RunHostProgram("/bin/rm", {L"-f", HostArgument(link.path)}, ParentOf(link.path),
                     [&] { return !IsListed(link.path); });
    } else if (link.folder) {
      ::RemoveDirectoryW(link.path.c_str());
    } else {
      ::DeleteFileW(link.path.c_str());
    }
  }
}

}  // namespace velamen::test
