#include "common/XThread.h"

#include <objbase.h>
#include <process.h>

namespace velamen {
namespace {

// Waits for `handle` while answering messages that other threads send to
// this one. A worker that sends to a window of the waiting thread (a page's
// notify window) would otherwise wait for the waiter, and neither would end.
bool WaitAnsweringSentMessages(HANDLE handle, DWORD timeoutMs) {
  const ULONGLONG start = ::GetTickCount64();
  for (;;) {
    // Only sent messages are answered here; posted ones stay queued.
    MSG message;
    ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    DWORD wait = timeoutMs;
    if (timeoutMs != INFINITE) {
      const ULONGLONG elapsed = ::GetTickCount64() - start;
      wait = elapsed >= timeoutMs ? 0 : static_cast<DWORD>(timeoutMs - elapsed);
    }
    // Input available, not only new input: the caller may have looked at
    // the queue already.
    const DWORD result = ::MsgWaitForMultipleObjectsEx(1, &handle, wait, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE);
    if (result == WAIT_OBJECT_0) return true;
    if (result != WAIT_OBJECT_0 + 1) return false;
  }
}

}  // namespace

CXThread::~CXThread() {
  if (thread_ && !IsWorkerThread()) {
    stop_ = 1;
    WaitAnsweringSentMessages(thread_.get(), INFINITE);
  }
}

bool CXThread::Start() {
  if (thread_ && state_ != kFinished) return false;
  thread_.reset();
  // A stop requested between here and the start of Run belongs to this run,
  // so the worker itself never clears the flag.
  stop_ = 0;
  state_ = kStarting;
  // Suspended until the identifier is stored: the worker may ask for it
  // (Stop on itself) at once.
  unsigned id = 0;
  const uintptr_t handle = _beginthreadex(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, &id);
  if (handle == 0) {
    state_ = kNeverStarted;
    return false;
  }
  thread_.reset(reinterpret_cast<HANDLE>(handle));
  threadId_ = id;
  ::ResumeThread(thread_.get());
  return true;
}

bool CXThread::IsRunning() const { return state_ == kRunning; }

LONG CXThread::GetState() const { return state_; }

void CXThread::RequestStop() { stop_ = 1; }

bool CXThread::Stop(bool wait, DWORD timeoutMs) {
  stop_ = 1;
  if (!thread_) return true;
  if (IsWorkerThread()) return false;
  if (!wait) return state_ == kFinished;
  return WaitAnsweringSentMessages(thread_.get(), timeoutMs);
}

void CXThread::Run() {}

bool CXThread::IsStopRequested() const { return stop_ != 0; }

bool CXThread::IsWorkerThread() const { return ::GetCurrentThreadId() == threadId_; }

unsigned __stdcall CXThread::ThreadProc(void* self) {
  auto* thread = static_cast<CXThread*>(self);
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  thread->state_ = kRunning;
  thread->Run();
  if (SUCCEEDED(com)) ::CoUninitialize();
  thread->stop_ = 1;
  // The last touch of the object: once it reads finished, the owner may
  // start the next run or destroy it.
  thread->state_ = kFinished;
  return 1;
}

}  // namespace velamen
