#include "suitelink/UsageReporter.h"

#include <process.h>

#include <atomic>
#include <deque>

#include "suite/dureviv/DurevivContract.h"
#include "suitelink/SuitePaths.h"
#include "common/DllEntry.h"

namespace velamen {

// What the UI side and the worker share. Owned jointly, so a worker that is
// abandoned at shut-down never touches freed memory.
struct UsageChannel {
  std::wstring libraryPath;
  std::wstring version;
  LibraryLoader loader;

  std::mutex lock;
  std::deque<UsageRecordFields> queue;  // guarded by lock
  ScopedHandle wake;                   // auto-reset
  std::atomic<LONG> stop{0};
  // Set when the worker has ended: later records would only pile up.
  std::atomic<bool> closed{false};
};

namespace {

// The reporting object and the library it came from. The object goes back to
// the library before the library is freed.
class ReportingSession {
 public:
  ReportingSession() = default;
  ReportingSession(const ReportingSession&) = delete;
  ReportingSession& operator=(const ReportingSession&) = delete;
  ~ReportingSession() {
    if (report_ != nullptr) destroy_(report_);
  }

  bool Open(const std::wstring& path, const LibraryLoader& loader) {
    module_ = loader(path);
    if (!module_) return false;
    const DllEntry<dureviv::CreateReportObjectFn> create(module_.get(), dureviv::kCreateReportObjectExport);
    destroy_ = DllEntry<dureviv::DestroyReportObjectFn>(module_.get(), dureviv::kDestroyReportObjectExport);
    if (!create || !destroy_) return false;
    if (FAILED(create(dureviv::kClsidUsageReport, &report_)) || report_ == nullptr) {
      report_ = nullptr;
      return false;
    }
    return SUCCEEDED(report_->SetProductId(kUsageProductId)) && SUCCEEDED(report_->SetChannelId(kUsageChannelId));
  }

  // Results are ignored: a report that cannot be sent is not worth a retry
  // here (the library keeps what it could not deliver).
  void Send(const UsageRecordFields& record) {
    for (const auto& [name, value] : record) report_->AddField(name.c_str(), value.c_str(), 0);
    report_->Send(kUsageSendTimeoutMs);
  }

 private:
  ScopedModule module_;  // declared first: freed after the object is gone
  DllEntry<dureviv::DestroyReportObjectFn> destroy_;
  dureviv::IUsageReport* report_ = nullptr;
};

void RunWorker(UsageChannel& channel) {
  ReportingSession session;
  if (!session.Open(channel.libraryPath, channel.loader)) return;
  for (;;) {
    // Once stop is asked the worker no longer sleeps: it drains what is
    // queued and ends, even when the wake-ups of the last record and of the
    // stop request fell together into one signal.
    if (channel.stop == 0 && ::WaitForSingleObject(channel.wake.get(), INFINITE) != WAIT_OBJECT_0) return;
    std::deque<UsageRecordFields> batch;
    {
      std::lock_guard lock(channel.lock);
      batch.swap(channel.queue);
    }
    if (batch.empty()) {
      if (channel.stop.exchange(0) != 0) return;
      continue;
    }
    for (const UsageRecordFields& record : batch) session.Send(record);
  }
}

unsigned __stdcall WorkerProc(void* parameter) {
  std::unique_ptr<std::shared_ptr<UsageChannel>> holder(
      static_cast<std::shared_ptr<UsageChannel>*>(parameter));
  const std::shared_ptr<UsageChannel> channel = std::move(*holder);
  RunWorker(*channel);
  channel->closed = true;
  return 0;
}

}  // namespace

UsageReporter& UsageReporter::Instance() {
  static UsageReporter instance;
  return instance;
}

bool UsageReporter::Start(const std::wstring& libraryPath, const std::wstring& version, LibraryLoader loader) {
  std::lock_guard lock(lock_);
  if (channel_ || !loader) return false;
  auto channel = std::make_shared<UsageChannel>();
  channel->libraryPath = libraryPath;
  channel->version = version;
  channel->loader = std::move(loader);
  channel->wake.reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
  if (!channel->wake) return false;

  auto holder = std::make_unique<std::shared_ptr<UsageChannel>>(channel);
  const uintptr_t thread = _beginthreadex(nullptr, 0, WorkerProc, holder.get(), 0, nullptr);
  if (thread == 0) return false;
  (void)holder.release();  // the worker owns it now
  thread_.reset(reinterpret_cast<HANDLE>(thread));
  channel_ = std::move(channel);
  return true;
}

bool UsageReporter::IsStarted() const {
  std::lock_guard lock(lock_);
  return channel_ != nullptr;
}

bool UsageReporter::Stop(DWORD timeoutMs) {
  std::shared_ptr<UsageChannel> channel;
  ScopedHandle thread;
  {
    std::lock_guard lock(lock_);
    channel = std::move(channel_);
    thread = std::move(thread_);
  }
  if (!channel) return true;
  channel->stop = 1;
  ::SetEvent(channel->wake.get());
  // Closing the handle of an abandoned worker does not end it.
  return ::WaitForSingleObject(thread.get(), timeoutMs) == WAIT_OBJECT_0;
}

void UsageReporter::Queue(const std::wstring& value, const std::wstring* detail) {
  std::shared_ptr<UsageChannel> channel;
  {
    std::lock_guard lock(lock_);
    channel = channel_;
  }
  if (!channel || channel->closed) return;
  // Each record is built by its caller: records from two threads never mix.
  UsageRecordFields record{{L"a", kUsageAppName}, {L"b", value}, {L"c", channel->version}};
  if (detail != nullptr) record.emplace(L"d", *detail);
  {
    std::lock_guard lock(channel->lock);
    channel->queue.push_back(std::move(record));
  }
  ::SetEvent(channel->wake.get());
}

void QueueUsageReport(const std::wstring& value) { UsageReporter::Instance().Queue(value); }

void QueueUsageReport(const std::wstring& value, const std::wstring& detail) {
  UsageReporter::Instance().Queue(value, &detail);
}

}  // namespace velamen
