// The main of every test executable. It ends the process only once every
// other thread of it has finished starting. An ending process kills its
// other threads, and under Wine a thread killed before its start completed
// brings the whole process down with a segmentation fault, after the tests
// passed. GoogleTest starts such a thread itself: the watcher of its
// per-thread state, on a thread's first SCOPED_TRACE.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <mutex>
#include <set>

#include "common/UniqueHandle.h"

namespace {

constexpr DWORD kStartWaitMs = 10000;

// The threads whose start has completed, told by the loader's thread-attach
// call, which comes once a new thread is set up and before its function runs.
struct StartedThreads {
  std::mutex lock;
  std::set<DWORD> ids;  // guarded by lock
  velamen::ScopedHandle started{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
};

StartedThreads& Started() {
  static StartedThreads* threads = new StartedThreads();  // used by threads ending after main
  return *threads;
}

void NTAPI OnThreadEvent(PVOID, DWORD reason, PVOID) {
  if (reason != DLL_THREAD_ATTACH) return;
  StartedThreads& threads = Started();
  {
    const std::lock_guard guard(threads.lock);
    threads.ids.insert(::GetCurrentThreadId());
  }
  ::SetEvent(threads.started.get());
}

bool HasStarted(DWORD id) {
  StartedThreads& threads = Started();
  const std::lock_guard guard(threads.lock);
  return threads.ids.count(id) != 0;
}

// The other threads of this process that have not finished starting.
std::set<DWORD> ThreadsStillStarting() {
  std::set<DWORD> starting;
  const velamen::ScopedHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot) return starting;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Thread32First(snapshot.get(), &entry); more; more = ::Thread32Next(snapshot.get(), &entry)) {
    if (entry.th32OwnerProcessID == ::GetCurrentProcessId() && entry.th32ThreadID != ::GetCurrentThreadId() &&
        !HasStarted(entry.th32ThreadID)) {
      starting.insert(entry.th32ThreadID);
    }
  }
  return starting;
}

// Bounded: a thread that never reports its start must not hang the run.
void WaitForThreadsToStart() {
  const ULONGLONG deadline = ::GetTickCount64() + kStartWaitMs;
  while (!ThreadsStillStarting().empty()) {
    const ULONGLONG now = ::GetTickCount64();
    if (now >= deadline) return;
    ::WaitForSingleObject(Started().started.get(), static_cast<DWORD>(deadline - now));
  }
}

}  // namespace

// The loader runs the callbacks listed between the C runtime's .CRT$XLA and
// .CRT$XLZ markers for every thread that starts or ends.
extern "C" __attribute__((used, section(".CRT$XLV"))) const PIMAGE_TLS_CALLBACK velamen_test_thread_event =
    OnThreadEvent;

int main(int argc, char** argv) {
  Started();
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  WaitForThreadsToStart();
  return result;
}
