/*
 * Carries finished usage lines to their destinations. The collector address is read from HKCU on
 * each call, a POST goes through libcurl's easy interface, and anything undelivered is appended to
 * the outbox file. libcurl's global setup and teardown are reference-counted under a mutex:
 * AcquireNetwork must come before any post, and each call to it must be matched by exactly one
 * ReleaseNetwork.
 */
#include "suite/dureviv/UsageTransport.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "common/RegKey.h"
#include "common/UniqueHandle.h"
#include "suite/dureviv/UsageRecord.h"
#include "suite/dureviv/UsageSettings.h"
#include "suite/localdata/QorSafeDataFolder.h"

namespace velamen::dureviv {
namespace {

// Guards networkUsers, so that only the first acquire and the last release run curl's global setup
// and teardown.
std::mutex networkLock;
int networkUsers = 0;

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct CurlListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Claims every byte of the response, so the body is dropped instead of going to libcurl's default
// of writing it to stdout.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

bool AppendToOutbox(const std::string& line) {
  const std::wstring folder = suite::QorSafeDataFolder();
  // The size check keeps the byte count within the DWORD that WriteFile takes. An empty line is
  // refused as having nothing to store.
  if (folder.empty() || line.empty() || line.size() > MAXDWORD) return false;
  const std::wstring path = folder + L"\\" + kOutboxFileName;
  // OPEN_ALWAYS creates the file on first use. The full share mode lets other writers and readers
  // keep it open at the same time.
  ScopedHandle file(::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  // A short write counts as failure, so the caller treats the record as not stored.
  return ::WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
         written == line.size();
}

std::wstring CollectorUrl() {
  RegKey key;
  std::wstring url;
  // Any failure to open the key or read the value yields empty, which callers take as no collector
  // being configured.
  if (key.Open(HKEY_CURRENT_USER, kUsageKey, KEY_QUERY_VALUE) != ERROR_SUCCESS) return {};
  if (key.ReadString(kCollectorUrlValue, &url) != ERROR_SUCCESS) return {};
  return url;
}

bool PostToCollector(const std::wstring& url, const std::string& body, DWORD timeoutMs) {
  const std::optional<std::string> address = ToUtf8(url.c_str());
  // An address that is empty, or not valid UTF-16, is never posted.
  if (!address || address->empty()) return false;
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return false;
  std::unique_ptr<curl_slist, CurlListDeleter> headers(
      curl_slist_append(nullptr, "Content-Type: application/json"));
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, address->c_str());
  curl_easy_setopt(handle, CURLOPT_POST, 1L);
  // libcurl does not copy POSTFIELDS data, so body must stay alive until curl_easy_perform
  // returns. The explicit size means no terminator is needed.
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
  // Keeps libcurl from using signals for its timeout, as libcurl asks of multithreaded programs.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, DiscardBody);
  if (curl_easy_perform(handle) != CURLE_OK) return false;
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  // A completed transfer that answers outside 2xx counts as failed. For example, a 500, or a 301
  // (redirects are not followed).
  return status >= 200 && status < 300;
}

void AcquireNetwork() {
  std::lock_guard lock(networkLock);
  // The post-increment compares the old count, so only the step from 0 to 1 initializes.
  if (networkUsers++ == 0) curl_global_init(CURL_GLOBAL_DEFAULT);
}

void ReleaseNetwork() {
  std::lock_guard lock(networkLock);
  // Only the drop from 1 to 0 cleans up.
  if (--networkUsers == 0) curl_global_cleanup();
}

}  // namespace velamen::dureviv
