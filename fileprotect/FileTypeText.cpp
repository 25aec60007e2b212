#include "fileprotect/FileTypeText.h"

#include <windows.h>

#include "fileprotect/RuleTemplate.h"

namespace velamen {
namespace {

// The extension with its dot, as the shell sees it: the text from the last
// dot of the file name, none when the name has no dot.
std::wstring ExtensionOf(const std::wstring& path) {
  const size_t nameStart = path.find_last_of(L"\\/");
  const size_t dot = path.find_last_of(L'.');
  if (dot == std::wstring::npos || (nameStart != std::wstring::npos && dot < nameStart)) return {};
  return path.substr(dot);
}

}  // namespace

void AddFileType(FileTypeMap& map, const std::wstring& name, std::wstring_view fileExt) {
  for (const std::wstring& extension : SplitDroppingEmpty(LowerCased(fileExt), L";")) map[extension] = name;
}

std::wstring FileTypeText(const std::wstring& path, PathKind kind, const FileTypeMap& map) {
  if (path.empty() || kind == PathKind::kNone) return L"无效文件";
  if (kind == PathKind::kFolder) return L"文件夹";
  const std::wstring extension = LowerCased(ExtensionOf(path));
  if (const auto found = map.find(extension); !extension.empty() && found != map.end()) return found->second;
  return extension + L"文件";
}

PathKind KindOfPath(const std::wstring& path) {
  if (path.empty()) return PathKind::kNone;
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return folder ? PathKind::kFolder : PathKind::kFile;
}

}  // namespace velamen
