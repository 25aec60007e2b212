/*
 * Makes folder and file links for the scourer tests, first with the Windows calls and, when those
 * fail, as host symbolic links created by running /bin/ln under Wine. Each link made is recorded
 * in links_ along with whether it is a host link. The destructor removes them newest first: host
 * links through /bin/rm, the others as directories or files. No process handle is waited on for
 * host programs, so creation and removal are confirmed by polling the path.
 */
#include "tests/scourer/FileLinks.h"

#include <windows.h>
#include <winioctl.h>

#include <cstring>

#include "common/UniqueHandle.h"

namespace velamen::test {
namespace {

// The mount-point form of REPARSE_DATA_BUFFER, which the cross headers lack.
struct MountPointReparseBuffer {
  DWORD reparseTag;
  WORD reparseDataLength;
  WORD reserved;
  WORD substituteNameOffset;
  WORD substituteNameLength;
  WORD printNameOffset;
  WORD printNameLength;
  // Holds the substitute name and then the print name, each null-terminated. Its real size comes
  // from the byte vector the struct is laid over.
  WCHAR pathBuffer[1];
};

bool MakeJunction(const std::wstring& link, const std::wstring& target) {
  // A mount point is set on an existing empty directory, so the link folder is made first.
  if (!::CreateDirectoryW(link.c_str(), nullptr)) return false;
  // BACKUP_SEMANTICS allows opening a directory, and OPEN_REPARSE_POINT opens the folder itself
  // rather than anything it points to.
  ScopedHandle folder(::CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  const std::wstring substitute = L"\\??\\" + target;
  const size_t namesBytes = (substitute.size() + 1 + target.size() + 1) * sizeof(wchar_t);
  std::vector<char> bytes(offsetof(MountPointReparseBuffer, pathBuffer) + namesBytes);
  auto* buffer = reinterpret_cast<MountPointReparseBuffer*>(bytes.data());
  buffer->reparseTag = IO_REPARSE_TAG_MOUNT_POINT;
  // The 8 counts the four WORD name fields that follow `reserved`, so the example gives 8+28 = 36.
  buffer->reparseDataLength = static_cast<WORD>(8 + namesBytes);
  // Name lengths exclude terminators. The substitute offset stays 0 because the vector is
  // zero-filled.
  buffer->substituteNameLength = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
  buffer->printNameOffset = static_cast<WORD>((substitute.size() + 1) * sizeof(wchar_t));
  buffer->printNameLength = static_cast<WORD>(target.size() * sizeof(wchar_t));
  std::memcpy(buffer->pathBuffer, substitute.c_str(), (substitute.size() + 1) * sizeof(wchar_t));
  std::memcpy(reinterpret_cast<char*>(buffer->pathBuffer) + buffer->printNameOffset, target.c_str(),
              (target.size() + 1) * sizeof(wchar_t));
  DWORD returned = 0;
  if (folder && ::DeviceIoControl(folder.get(), FSCTL_SET_REPARSE_POINT, buffer,
                                  static_cast<DWORD>(bytes.size()), nullptr, 0, &returned, nullptr)) {
    return true;
  }
  // The handle is closed before the empty folder is removed, leaving the path free for a host
  // link.
  folder.reset();
  ::RemoveDirectoryW(link.c_str());
  return false;
}

// The host path of a Windows path under Wine; empty elsewhere.
std::string HostPath(const std::wstring& path) {
  using WineUnixFileName = char*(__cdecl*)(LPCWSTR);
  // Looked up in kernel32; where the export is absent, this is null and the result is empty.
  const auto convert = reinterpret_cast<WineUnixFileName>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (convert == nullptr) return {};
  char* host = convert(path.c_str());
  if (host == nullptr) return {};
  std::string result(host);
  ::HeapFree(::GetProcessHeap(), 0, host);
  return result;
}

// Starts a host program under Wine. Wine hands back no process to wait on
// for a host program, so callers wait for its effect instead.
bool StartHost(const std::wstring& program, const std::vector<std::string>& arguments) {
  std::wstring commandLine = program;
  for (const std::string& argument : arguments) {
    // Each argument is quoted and widened one char per character.
    commandLine += L" \"" + std::wstring(argument.begin(), argument.end()) + L"\"";
  }
  // The host program's path is turned into the Windows form under Z: with backslashes.
  std::wstring image = L"Z:" + program;
  for (wchar_t& c : image) c = c == L'/' ? L'\\' : c;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(image.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
    return false;
  }
  // Both handles are closed at once; nothing waits on the process.
  ScopedHandle processHandle(process.hProcess);
  ScopedHandle threadHandle(process.hThread);
  return true;
}

// Polls until the path exists (or, with `exists` false, is gone); false
// after ten seconds.
bool WaitForPath(const std::wstring& path, bool exists) {
  // Up to 2000 polls, 5 ms apart.
  for (int waited = 0; waited < 10000; waited += 5) {
    if ((::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) == exists) return true;
    ::Sleep(5);
  }
  return false;
}

bool MakeHostLink(const std::wstring& link, const std::wstring& target) {
  // The link's parent exists, the link does not yet: convert the parent.
  const size_t slash = link.rfind(L'\\');
  const std::string parent = HostPath(link.substr(0, slash));
  const std::string hostTarget = HostPath(target);
  if (parent.empty() || hostTarget.empty()) return false;
  const std::wstring name = link.substr(slash + 1);
  // The link name is narrowed per character and joined to the converted parent; `ln -s` takes the
  // target first.
  return StartHost(L"/bin/ln", {"-s", hostTarget, parent + "/" + std::string(name.begin(), name.end())}) &&
         WaitForPath(link, true);
}

}  // namespace

FileLinks::~FileLinks() {
  for (auto link = links_.rbegin(); link != links_.rend(); ++link) {
    if (link->hostLink) {
      // The removal is confirmed by waiting until the path is gone.
      if (StartHost(L"/bin/rm", {"-f", HostPath(link->path)})) WaitForPath(link->path, false);
    } else if (!::RemoveDirectoryW(link->path.c_str())) {
      ::DeleteFileW(link->path.c_str());
    }
  }
}

bool FileLinks::MakeFolderLink(const std::wstring& link, const std::wstring& target) {
  if (MakeJunction(link, target)) {
    links_.push_back({link, false});
    return true;
  }
  if (!MakeHostLink(link, target)) return false;
  // The host link is recorded before the check so the destructor removes it even when it does not
  // show as a reparse point, in which case false is returned.
  links_.push_back({link, true});
  return (::GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool FileLinks::MakeFileLink(const std::wstring& link, const std::wstring& target) {
  // Passed as the flags argument of CreateSymbolicLinkW. The attribute check then confirms the
  // link is really there.
  constexpr DWORD kAllowUnprivileged = 0x2;
  if (::CreateSymbolicLinkW(link.c_str(), target.c_str(), kAllowUnprivileged) &&
      ::GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES) {
    links_.push_back({link, false});
    return true;
  }
  if (!MakeHostLink(link, target)) return false;
  links_.push_back({link, true});
  return ::GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace velamen::test
