/*
 * Reads the suite path from the App Paths entry, canonicalises it, and latches it once per
 * process; later arrivals spin until the first thread publishes it.
 */
#include "suitelink/RegisteredSuitePath.h"

#include <windows.h>
#include <shlwapi.h>

#include <atomic>

#include "common/RegKey.h"
#include "suitelink/SuitePaths.h"

namespace velamen {
namespace {

// The installer writes at most this much; a longer value is not the suite's.
constexpr DWORD kMaxValueBytes = 516;

enum LatchState : int { kNotStarted = 0, kFilling = 1, kDone = 2 };

}  // namespace

std::wstring NormalizeRegisteredSuitePath(const std::wstring& raw) {
  wchar_t canonical[MAX_PATH] = {};
  // PathCanonicalizeW needs a MAX_PATH buffer, hence the length check; it also resolves "." and
  // ".." parts.
  if (raw.empty() || raw.size() >= MAX_PATH || !::PathCanonicalizeW(canonical, raw.c_str())) return {};
  // Trailing separators are then stripped: "C:\Suite\sub\..\" becomes "C:\Suite".
  std::wstring path(canonical);
  while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  return path;
}

std::wstring ReadRegisteredSuitePath() {
  RegKey key;
  if (key.Open(HKEY_LOCAL_MACHINE, kSuiteAppPathsKey, KEY_QUERY_VALUE) != ERROR_SUCCESS) return {};
  DWORD type = 0;
  DWORD bytes = 0;
  std::wstring raw;
  // 516 bytes is 258 UTF-16 units; a larger value is refused before reading.
  if (key.QueryValueInfo(kSuiteAppPathsValue, &type, &bytes) != ERROR_SUCCESS || bytes > kMaxValueBytes ||
      key.ReadString(kSuiteAppPathsValue, &raw) != ERROR_SUCCESS) {
    return {};
  }
  return NormalizeRegisteredSuitePath(raw);
}

const std::wstring& RegisteredSuitePath() {
  static std::atomic<int> state{kNotStarted};
  // Never destroyed: read by trust decisions on any thread until the end.
  static std::wstring* path = nullptr;
  int expected = kNotStarted;
  // Only the first caller wins this exchange and fills the path; the store to kDone publishes it.
  if (state.compare_exchange_strong(expected, kFilling)) {
    path = new std::wstring(ReadRegisteredSuitePath());
    state.store(kDone);
  } else {
    while (state.load() != kDone) ::Sleep(0);
  }
  return *path;
}

}  // namespace velamen
