/*
 * Decides whether a folder or file may be protected, returning a refusal message or an empty
 * string; each check returns at once, so the first match picks the message.
 */
#include "fileprotect/AddRuleRefusal.h"

#include "fileprotect/RuleTemplate.h"

namespace velamen {
namespace {

// A leading backslash, as in a UNC path, counts as network.
bool IsNetworkPath(const std::wstring& path) { return !path.empty() && path.front() == L'\\'; }

bool IsReparsePoint(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

std::wstring WithTrailingSeparator(const std::wstring& path) {
  return !path.empty() && path.back() == L'\\' ? path : path + L'\\';
}

}  // namespace

bool IsInWindowsFolder(const std::wstring& path, const std::wstring& windowsFolder) {
  // An empty Windows folder matches nothing.
  if (windowsFolder.empty()) return false;
  // Both end in a separator, so "C:\Windows2" is not taken for "C:\Windows".
  return LowerCased(WithTrailingSeparator(path)).find(LowerCased(WithTrailingSeparator(windowsFolder))) !=
         std::wstring::npos;
}

std::wstring FolderRefusal(const std::wstring& folder, DWORD attributes, const std::wstring& windowsFolder) {
  if (IsNetworkPath(folder)) return L"不能添加网络路径！";
  // Three characters or fewer count as a drive root: "D:\" (3) is refused, "D:\a" (4) goes on.
  if (folder.size() <= 3) return L"不能添加磁盘分区的根目录！";
  if (IsReparsePoint(attributes)) return L"不能添加软连接目录！";
  if (IsInWindowsFolder(folder, windowsFolder)) return L"不能添加系统目录！";
  return {};
}

std::wstring FileRefusal(const std::wstring& file, DWORD attributes) {
  if (IsNetworkPath(file)) return L"不能添加网络路径！";
  if (IsReparsePoint(attributes)) return L"不能添加软连接文件！";
  return {};
}

}  // namespace velamen
