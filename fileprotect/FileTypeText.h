#pragma once
// How the settings dialog names what a rule protects: a folder, or a file by
// the type its extension has in the rule file, or by the extension itself.

#include <map>
#include <string>
#include <string_view>

namespace velamen {

// Lower-case extension with its dot (".docx") -> type name ("文档").
using FileTypeMap = std::map<std::wstring, std::wstring>;

// Records each extension of `fileExt` (";"-separated, empty pieces dropped)
// lower-cased under `name`; a later type replaces an earlier one's name.
void AddFileType(FileTypeMap& map, const std::wstring& name, std::wstring_view fileExt);

enum class PathKind { kNone, kFolder, kFile };

// "无效文件" without a path, "文件夹" for a folder; for a file the type name of
// its extension, else the extension followed by "文件" ("文件" alone without
// one). Anything that is not an existing folder counts as a file.
std::wstring FileTypeText(const std::wstring& path, PathKind kind, const FileTypeMap& map);

// What the path is on this machine.
PathKind KindOfPath(const std::wstring& path);

}  // namespace velamen
