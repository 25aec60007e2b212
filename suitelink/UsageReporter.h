#pragma once
// Short usage reports ("which page was shown, which button was pressed"),
// queued by the UI and sent by the reporter's own worker through the suite's
// utility library, so that no report ever waits on the network.

#include <windows.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "common/UniqueHandle.h"
#include "suitelink/LibraryLoader.h"

namespace velamen {

struct UsageChannel;

// One record: field name -> value, sent in name order.
using UsageRecordFields = std::map<std::wstring, std::wstring>;

inline constexpr DWORD kUsageStopWaitMs = 5000;
inline constexpr DWORD kUsageSendTimeoutMs = 3000;
inline constexpr wchar_t kUsageAppName[] = L"privacy";

class UsageReporter {
 public:
  static UsageReporter& Instance();

  // Starts the worker that loads `libraryPath` with `loader` and sends what
  // is queued; `version` goes into every record as field "c". The loader runs
  // on the worker, and records queued while it runs wait for it. False when
  // already started or the worker could not be started.
  bool Start(const std::wstring& libraryPath, const std::wstring& version, LibraryLoader loader);
  bool IsStarted() const;

  // Records queued so far are still sent; then the worker ends. Waits up to
  // timeoutMs: true when the worker ended (or none ran), false when it was
  // abandoned still running (it is never killed; it finishes on its own or
  // dies with the process). Afterwards the reporter is not started.
  bool Stop(DWORD timeoutMs = kUsageStopWaitMs);

  // Field "b" = value, and "d" = detail when given; "a" and "c" are added
  // here. Any thread; nothing happens while the reporter is not started.
  void Queue(const std::wstring& value, const std::wstring* detail = nullptr);

 private:
  UsageReporter() = default;

  mutable std::mutex lock_;  // guards the two members below
  std::shared_ptr<UsageChannel> channel_;  // shared with the worker, which may outlive Stop
  ScopedHandle thread_;
};

// The page-facing forms: field "b" only, or "b" and "d".
void QueueUsageReport(const std::wstring& value);
void QueueUsageReport(const std::wstring& value, const std::wstring& detail);

}  // namespace velamen
