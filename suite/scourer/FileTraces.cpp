#include "suite/scourer/FileTraces.h"

#include <windows.h>

#include "common/CaseInsensitive.h"
#include "common/UniqueHandle.h"
#include "suite/scourer/WildcardMatch.h"

namespace velamen::scourer {
namespace {

constexpr wchar_t kLongPathPrefix[] = L"\\\\?\\";
// Below this the plain form is accepted everywhere (MAX_PATH less room for
// the "\*" a listing appends).
constexpr size_t kPlainPathLimit = MAX_PATH - 12;
// Deeper trees than this are not entered: no cache or profile is, and a
// bound keeps a looping tree (a link the system does not flag) from running
// the scan forever.
constexpr int kMaxDepth = 64;

bool IsDots(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

bool IsLink(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
bool IsFolder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// A plain folder: exists, is a folder, is no link.
bool IsPlainFolder(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(FileApiPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && IsFolder(attributes) && !IsLink(attributes);
}

// Calls visit(findData) for every entry of the folder but "." and "..";
// visit answers false to end the listing early, and so does this.
template <typename Visit>
bool ForEachEntry(const std::wstring& folder, Visit visit) {
  WIN32_FIND_DATAW data;
  ScopedFindHandle find(::FindFirstFileExW(FileApiPath(folder + L"\\*").c_str(), FindExInfoBasic, &data,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (!find) return true;
  do {
    if (IsDots(data.cFileName)) continue;
    if (!visit(data)) return false;
  } while (::FindNextFileW(find.get(), &data));
  return true;
}

int64_t SizeOf(const WIN32_FIND_DATAW& data) {
  return static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

bool CollectBelow(const std::wstring& folder, uint32_t rootLength, const FileRule& rule, uint32_t ruleIndex,
                  int depth, ScanProgress& progress) {
  if (progress.ShouldStop()) return false;
  progress.Entering(folder);
  std::vector<std::wstring> subfolders;
  const bool completed = ForEachEntry(folder, [&](const WIN32_FIND_DATAW& data) {
    const bool link = IsLink(data.dwFileAttributes);
    const bool isFolder = IsFolder(data.dwFileAttributes);
    if (isFolder && !link) {
      if (rule.subfolders) subfolders.push_back(folder + L"\\" + data.cFileName);
      return true;
    }
    if (!MatchesAnyWildcard(rule.names, data.cFileName)) return true;
    Trace trace;
    trace.kind = kTraceFile;
    trace.text = folder + L"\\" + data.cFileName;
    trace.rule = ruleIndex;
    trace.rootLength = rootLength;
    trace.folderLink = isFolder && link;
    trace.bytes = link ? 0 : SizeOf(data);
    return progress.Found(trace);
  });
  if (!completed) return false;
  if (depth >= kMaxDepth) return true;
  for (const std::wstring& subfolder : subfolders) {
    if (!CollectBelow(subfolder, rootLength, rule, ruleIndex, depth + 1, progress)) return false;
  }
  return true;
}

// The path a handle names now, in the plain form ("C:\...").
std::wstring HandlePath(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD length = ::GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\" + path.substr(7);
      if (path.starts_with(kLongPathPrefix)) return path.substr(4);
      return path;
    }
    path.resize(length + 1);
  }
  return {};
}

bool MarkForDeletion(HANDLE file) {
  FILE_DISPOSITION_INFO disposition{TRUE};
  return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

// A read-only file refuses deletion; cache files are marked so by some
// browsers, and the user asked for them to go.
bool ClearReadOnly(HANDLE file, DWORD attributes) {
  FILE_BASIC_INFO basic{};
  const DWORD cleared = attributes & ~FILE_ATTRIBUTE_READONLY;
  basic.FileAttributes = cleared == 0 ? FILE_ATTRIBUTE_NORMAL : cleared;  // zero would mean "unchanged"
  return ::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic) != FALSE;
}

}  // namespace

std::wstring FileApiPath(const std::wstring& path) {
  if (path.size() < kPlainPathLimit || path.starts_with(L"\\\\")) return path;
  return kLongPathPrefix + path;
}

std::vector<std::wstring> ResolveRuleFolders(const FolderExpression& expression, const EngineEnvironment& environment,
                                             ScanProgress& progress) {
  const std::wstring anchor = ExpandAnchor(expression, environment);
  if (anchor.empty()) return {};
  std::vector<std::wstring> folders{anchor};
  for (const std::wstring& component : expression.components) {
    std::vector<std::wstring> next;
    for (const std::wstring& folder : folders) {
      if (progress.ShouldStop()) return {};
      if (!HasWildcard(component)) {
        std::wstring child = folder + L"\\" + component;
        if (IsPlainFolder(child)) next.push_back(std::move(child));
        continue;
      }
      progress.Entering(folder);
      ForEachEntry(folder, [&](const WIN32_FIND_DATAW& data) {
        if (IsFolder(data.dwFileAttributes) && !IsLink(data.dwFileAttributes) &&
            MatchesWildcard(component, data.cFileName)) {
          next.push_back(folder + L"\\" + data.cFileName);
        }
        return true;
      });
    }
    folders = std::move(next);
  }
  // An anchor alone must still be a folder to be listed.
  if (expression.components.empty() && !IsPlainFolder(anchor)) return {};
  return folders;
}

bool CollectFileTraces(const std::wstring& folder, const FileRule& rule, uint32_t ruleIndex, ScanProgress& progress) {
  return CollectBelow(folder, static_cast<uint32_t>(folder.size()), rule, ruleIndex, 0, progress);
}

bool FileTraceStillMatches(const Trace& trace, const FileRule& rule, const std::unordered_set<std::wstring>& folders,
                           std::unordered_set<std::wstring>* plainFolders) {
  const std::wstring& path = trace.text;
  if (trace.rootLength >= path.size() || path[trace.rootLength] != L'\\') return false;
  if (!folders.contains(FoldCase(std::wstring_view(path).substr(0, trace.rootLength)))) return false;
  const size_t nameAt = path.rfind(L'\\') + 1;
  if (!MatchesAnyWildcard(rule.names, std::wstring_view(path).substr(nameAt))) return false;
  if (nameAt - 1 != trace.rootLength && !rule.subfolders) return false;
  // Every folder between the rule's folder and the file must still be a
  // plain folder: one swapped for a link would lead outside.
  for (size_t end = path.find(L'\\', trace.rootLength + 1); end != std::wstring::npos && end < nameAt;
       end = path.find(L'\\', end + 1)) {
    const std::wstring folder = path.substr(0, end);
    std::wstring key = FoldCase(folder);
    if (plainFolders->contains(key)) continue;
    if (!IsPlainFolder(folder)) return false;
    plainFolders->insert(std::move(key));
  }
  return true;
}

CleanOutcome DeleteFileTrace(const Trace& trace) {
  // No sharing at all: a file some program has open is in use and stays.
  ScopedHandle file(::CreateFileW(FileApiPath(trace.text).c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                  0, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? CleanOutcome::kGone
                                                                          : CleanOutcome::kRemains;
  }
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!::GetFileInformationByHandleEx(file.get(), FileAttributeTagInfo, &tag, sizeof tag)) return CleanOutcome::kRemains;
  // A real folder now stands where a file or link was listed: not ours.
  if (IsFolder(tag.FileAttributes) && !IsLink(tag.FileAttributes)) {
    return trace.folderLink ? CleanOutcome::kRemains : CleanOutcome::kGone;
  }
  // The handle must name the listed path itself. It does not when the open
  // went through a link (a parent swapped since the scan, or a link the
  // system follows even when asked not to): then nothing is deleted.
  if (!EqualsIgnoringCase(HandlePath(file.get()), trace.text)) return CleanOutcome::kRemains;
  if (MarkForDeletion(file.get())) return CleanOutcome::kDeleted;
  if ((tag.FileAttributes & FILE_ATTRIBUTE_READONLY) != 0 && ClearReadOnly(file.get(), tag.FileAttributes) &&
      MarkForDeletion(file.get())) {
    return CleanOutcome::kDeleted;
  }
  return CleanOutcome::kRemains;
}

}  // namespace velamen::scourer
