/*
 * Reads and rewrites the list of typed addresses under the current user's registry key through
 * RegKey.
 */
#include "clean/TypedUrls.h"

#include <windows.h>

#include "common/RegKey.h"

namespace velamen {
namespace {

constexpr wchar_t kTypedUrlsKey[] = L"Software\\Microsoft\\Internet Explorer\\TypedURLs";

}  // namespace

std::vector<std::wstring> ReadTypedUrls() {
  std::vector<std::wstring> urls;
  RegKey key;
  if (key.Open(HKEY_CURRENT_USER, kTypedUrlsKey, KEY_READ) != ERROR_SUCCESS) return urls;
  for (const std::wstring& name : key.ValueNames()) {
    std::wstring url;
    if (key.ReadString(name, &url) == ERROR_SUCCESS) urls.push_back(std::move(url));
  }
  return urls;
}

bool WriteTypedUrls(const std::vector<std::wstring>& urls) {
  // The old key goes first, and its result is ignored, so no value beyond the new list's length
  // can survive; a key that is already missing is no error.
  RegKey::DeleteTree(HKEY_CURRENT_USER, kTypedUrlsKey, 0);
  RegKey key;
  if (key.Create(HKEY_CURRENT_USER, kTypedUrlsKey, KEY_WRITE) != ERROR_SUCCESS) return false;
  bool written = true;
  for (size_t i = 0; i < urls.size(); ++i) {
    // written stays on the right of && so each value is still attempted after a failure; the names
    // start at url1.
    written = key.WriteString(L"url" + std::to_wstring(i + 1), urls[i]) == ERROR_SUCCESS && written;
  }
  return written;
}

}  // namespace velamen
