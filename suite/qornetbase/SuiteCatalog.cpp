/*
 * Holds the suite's catalog as two sets built from sha256sum-style lines: the digests it lists and
 * the lower-cased file names. Load reads the whole file at once, bounded in size, and Parse drops
 * any line that does not fit the format. Verdict looks up the digest first and only then the name,
 * so a listed digest wins over any name.
 */
#include "suite/qornetbase/SuiteCatalog.h"

#include <windows.h>

#include "common/UniqueHandle.h"
#include "common/Utf8Text.h"
#include "suite/qornetbase/SignatureService.h"

namespace velamen::netbase {
namespace {

constexpr size_t kDigestDigits = 64;
// The catalog lists a few dozen binaries; anything far larger is not ours.
constexpr DWORD kMaxCatalogBytes = 4 * 1024 * 1024;

bool IsLowerHex(std::string_view text) {
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

std::wstring LowerFileName(std::wstring_view path) {
  const size_t separator = path.find_last_of(L"\\/");
  // Both separators count, so a/b\C.DLL gives c.dll; a path without one is taken whole.
  std::wstring name(separator == std::wstring_view::npos ? path : path.substr(separator + 1));
  if (!name.empty()) ::CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
  return name;
}

SuiteCatalog SuiteCatalog::Parse(std::string_view text) {
  SuiteCatalog catalog;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Dropping one trailing carriage return lets CRLF catalogs parse; the check below then needs
    // 64 digits, a space, a mode character and a name, 67 characters at least.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // sha256sum separates the digest from the name with a space and a mode
    // character (' ' text, '*' binary).
    if (line.size() < kDigestDigits + 3 || line[kDigestDigits] != ' ') continue;
    const std::string_view digest = line.substr(0, kDigestDigits);
    if (!IsLowerHex(digest)) continue;
    // The name starts after the mode character, at offset 66, whatever that character is; a name
    // with directories keeps only its last part.
    const std::wstring name = LowerFileName(WideFromUtf8(line.substr(kDigestDigits + 2)));
    if (name.empty()) continue;
    catalog.digests_.emplace(digest);
    catalog.fileNames_.insert(name);
  }
  return catalog;
}

SuiteCatalog SuiteCatalog::Load(const std::wstring& path) {
  ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
  LARGE_INTEGER size = {};
  // A missing, unsized or over 4 MiB catalog yields an empty one, under which every file gets
  // kVerdictNone.
  if (!file || !::GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxCatalogBytes) return {};
  std::string text(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  // An empty file skips the read and parses as an empty catalog; a short read is kept as far as it
  // went by the resize below.
  if (!text.empty() && !::ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &read, nullptr)) {
    return {};
  }
  text.resize(read);
  return Parse(text);
}

int SuiteCatalog::Verdict(const std::string& digestHex, const std::wstring& fileName) const {
  if (digests_.count(digestHex) != 0) return kVerdictSuite;
  // A file named like a catalog entry but with an unlisted digest is a name mismatch.
  if (fileNames_.count(LowerFileName(fileName)) != 0) return kVerdictNameMismatch;
  return kVerdictNone;
}

}  // namespace velamen::netbase
