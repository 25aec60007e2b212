#include "common/PathMacroExpander.h"

#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <vector>

#include "common/CaseInsensitive.h"
#include "common/EnvironmentStrings.h"
#include "common/RegistryPath.h"
#include "common/ShellFolder.h"
#include "common/SuiteFolder.h"

namespace velamen {
namespace {

constexpr wchar_t kSuiteFolderMacro[] = L"%QorSafe%";
constexpr wchar_t kNtPathPrefix[] = L"\\??\\";
constexpr wchar_t kOptionSeparator = L'|';
// A folder path longer than this is cut before levels are removed.
constexpr size_t kMaxFolderChars = 1023;

class MachineEnvironment final : public PathMacroEnvironment {
 public:
  std::wstring SuiteFolder() const override { return GetSuiteFolder(); }
  std::wstring SpecialFolderPath(int folderId) const override { return velamen::SpecialFolderPath(folderId); }
  std::wstring ExpandEnvironment(const std::wstring& text) const override { return ExpandEnvironmentText(text); }
  std::wstring ResolveRegistryReference(const std::wstring& reference) const override {
    return ResolveRegistryPathReference(reference);
  }
};

bool StartsWithRegistryRoot(const std::wstring& text) {
  return text.size() >= 2 && EqualsIgnoringCase(std::wstring_view(text).substr(0, 2), L"HK");
}

void RemoveAll(std::wstring* text, const std::wstring& what) {
  for (size_t at = text->find(what); at != std::wstring::npos; at = text->find(what, at)) text->erase(at, what.size());
}

// The clean-up every expression gets before its head is looked at.
std::wstring CleanUp(std::wstring text) {
  RemoveAll(&text, kNtPathPrefix);
  // One leading backslash goes; two start a UNC or "\\?\" path and stay.
  if (!text.empty() && text[0] == L'\\' && (text.size() < 2 || text[1] != L'\\')) text.erase(0, 1);
  // A quoted path followed by arguments: keep the path alone.
  if (!text.empty() && text[0] == L'"') {
    const size_t closing = text.find(L'"', 1);
    if (closing != std::wstring::npos) text = text.substr(1, closing - 1);
  }
  return text;
}

struct Head {
  std::wstring name;
  int level = 0;
};

// Non-numeric text reads as 0, as does a number out of range of int.
int ParseLevel(const std::wstring& text) {
  const long value = std::wcstol(text.c_str(), nullptr, 10);
  return value < INT_MIN || value > INT_MAX ? 0 : static_cast<int>(value);
}

// "NAME|level" with empty pieces dropped; pieces after the level are ignored.
Head ParseHead(const std::wstring& head) {
  std::vector<std::wstring> pieces;
  size_t start = 0;
  while (start <= head.size()) {
    size_t end = head.find(kOptionSeparator, start);
    if (end == std::wstring::npos) end = head.size();
    if (end > start) pieces.push_back(head.substr(start, end - start));
    start = end + 1;
  }
  Head parsed;
  if (!pieces.empty()) parsed.name = pieces[0];
  if (pieces.size() > 1) parsed.level = ParseLevel(pieces[1]);
  return parsed;
}

// Removes the last `count` components ("C:\a\b" less 1 is "C:\a"); a drive
// or share root is never removed.
std::wstring RemoveLastComponents(std::wstring path, long long count) {
  path.resize(std::min(path.size(), kMaxFolderChars));
  for (long long removed = 0; removed < count && ::PathRemoveFileSpecW(path.data()); ++removed) {
  }
  path.resize(std::wcslen(path.c_str()));
  return path;
}

// A folder that ends in a backslash (a drive root) takes the tail without
// doubling the separator, so that the path compares equal to its plain form.
std::wstring Join(std::wstring folder, const std::wstring& tail) {
  if (!folder.empty() && folder.back() == L'\\' && !tail.empty()) folder.pop_back();
  return folder + tail;
}

}  // namespace

std::wstring PathMacroExpander(const std::wstring& expression, const PathMacroEnvironment& environment) {
  std::wstring text = expression;
  if (StartsWithRegistryRoot(text)) {
    // The value read may itself hold a macro: it goes through the steps below.
    text = environment.ResolveRegistryReference(text);
    if (text.empty()) return text;
  }
  text = CleanUp(std::move(text));

  const size_t separator = text.find_first_of(L"\\/");
  const std::wstring tail = separator == std::wstring::npos ? std::wstring() : text.substr(separator);
  const Head head = ParseHead(text.substr(0, separator));

  if (!head.name.empty() && head.name[0] == L'%') {
    if (EqualsIgnoringCase(head.name, kSuiteFolderMacro)) return Join(environment.SuiteFolder(), tail);
    return Join(environment.ExpandEnvironment(head.name), tail);
  }
  const int folderId = SpecialFolderFromName(head.name);
  if (folderId == 0) return text;
  std::wstring folder = environment.SpecialFolderPath(folderId);
  // Without the folder the tail alone would name a path on the current drive.
  if (folder.empty()) return folder;
  if (head.level < 0) folder = RemoveLastComponents(std::move(folder), -static_cast<long long>(head.level));
  return Join(std::move(folder), tail);
}

const PathMacroEnvironment& MachinePathMacros() {
  static const MachineEnvironment machine;
  return machine;
}

std::wstring PathMacroExpander(const std::wstring& expression) {
  return PathMacroExpander(expression, MachinePathMacros());
}

}  // namespace velamen
