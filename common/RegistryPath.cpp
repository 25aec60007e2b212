#include "common/RegistryPath.h"

#include <shlwapi.h>

#include <iterator>
#include <vector>

#include "common/CaseInsensitive.h"
#include "common/RegKey.h"
#include "common/ShellFolder.h"
#include "common/Wow64.h"

namespace velamen {
namespace {

constexpr wchar_t kPieceSeparator[] = L"||";
constexpr wchar_t kDocumentsValue[] = L"MyDocument:";
constexpr int kDocumentsFolderId = 5;  // CSIDL_PERSONAL
// Longest value accepted as a path; longer text is no path this program uses.
constexpr size_t kMaxValueChars = 1023;
// Room for the value with a sub-path appended.
constexpr size_t kAppendBufferChars = 1024;

struct RootName {
  const wchar_t* name;
  HKEY root;
};

const RootName kRootNames[] = {
    {L"HKLM", HKEY_LOCAL_MACHINE}, {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {L"HKCU", HKEY_CURRENT_USER},  {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {L"HKCR", HKEY_CLASSES_ROOT},  {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {L"HKUS", HKEY_USERS},         {L"HKEY_USERS", HKEY_USERS},
};

// Empty pieces are kept: "a||||c" has an empty value name.
std::vector<std::wstring> SplitPieces(const std::wstring& text) {
  std::vector<std::wstring> pieces;
  const size_t separatorLength = std::size(kPieceSeparator) - 1;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(kPieceSeparator, start);
    if (end == std::wstring::npos) break;
    pieces.push_back(text.substr(start, end - start));
    start = end + separatorLength;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

bool OpenForReading(HKEY root, const std::wstring& subkey, RegKey* key) {
  if (key->Open(root, subkey, KEY_READ) == ERROR_SUCCESS) return true;
  // A 32-bit build on 64-bit Windows: the path may name a key of the native view.
  return IsWow64() && key->Open(root, subkey, KEY_READ | KEY_WOW64_64KEY) == ERROR_SUCCESS;
}

// PathAppendW semantics (leading backslashes of the sub-path dropped, "." and
// ".." resolved); empty when the joined path does not fit.
std::wstring AppendPathComponent(const std::wstring& path, const std::wstring& component) {
  if (path.size() >= kAppendBufferChars) return {};
  std::wstring buffer(kAppendBufferChars, L'\0');
  path.copy(buffer.data(), path.size());
  if (!::PathAppendW(buffer.data(), component.c_str())) return {};
  buffer.resize(::wcslen(buffer.c_str()));
  return buffer;
}

}  // namespace

HKEY RegistryRootFromName(const std::wstring& name) {
  for (const RootName& entry : kRootNames) {
    if (EqualsIgnoringCase(name, entry.name)) return entry.root;
  }
  return nullptr;
}

std::wstring ResolveRegistryPathReference(const std::wstring& reference) {
  const std::vector<std::wstring> pieces = SplitPieces(reference);
  if (pieces.size() < 2) return {};
  const std::wstring& keyPath = pieces[0];
  const std::wstring& valueName = pieces[1];
  const size_t rootEnd = keyPath.find(L'\\');
  if (rootEnd == std::wstring::npos) return {};
  const HKEY root = RegistryRootFromName(keyPath.substr(0, rootEnd));
  if (root == nullptr) return {};

  RegKey key;
  if (!OpenForReading(root, keyPath.substr(rootEnd + 1), &key)) return {};
  std::wstring path;
  if (key.ReadString(valueName, &path) != ERROR_SUCCESS || path.size() > kMaxValueChars) return {};
  if (pieces.size() > 2 && !pieces[2].empty()) path = AppendPathComponent(path, pieces[2]);
  if (EqualsIgnoringCase(path, kDocumentsValue)) path = SpecialFolderPath(kDocumentsFolderId);
  return path;
}

}  // namespace velamen
