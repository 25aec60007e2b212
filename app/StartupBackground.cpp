#include "app/StartupBackground.h"

namespace velamen {

StartupBackground::StartupBackground() : wake_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
  // Without its event or thread every job runs on the caller's thread.
  if (!wake_ || !Start()) closed_ = true;
}

StartupBackground::~StartupBackground() { Finish(); }

void StartupBackground::Post(std::function<void()> job) {
  if (closed_) {
    job();
    return;
  }
  {
    const std::lock_guard guard(lock_);
    jobs_.push_back(std::move(job));
  }
  ::SetEvent(wake_.get());
}

void StartupBackground::Close() {
  if (closed_) return;
  closed_ = true;
  RequestStop();
  ::SetEvent(wake_.get());
}

void StartupBackground::Finish() {
  Close();
  Stop(true, INFINITE);
}

bool StartupBackground::TakeJob(std::function<void()>* job) {
  const std::lock_guard guard(lock_);
  if (jobs_.empty()) return false;
  *job = std::move(jobs_.front());
  jobs_.pop_front();
  return true;
}

void StartupBackground::Run() {
  for (;;) {
    // Read before the queue: every job handed over before the stop is then
    // in the queue when it is drained.
    const bool stopping = IsStopRequested();
    std::function<void()> job;
    while (TakeJob(&job)) job();
    if (stopping) return;
    ::WaitForSingleObject(wake_.get(), INFINITE);
  }
}

}  // namespace velamen
