/*
 * Enforces one interactive run with a named mutex. The first run keeps its handles in a
 * process-wide holder, and a later run brings the existing main window forward and gives up.
 */
#include "app/SingleInstance.h"

#include "app/MainWindowRun.h"

namespace velamen {

CSingleInstanceCheck& CSingleInstanceCheck::Instance() {
  static CSingleInstanceCheck check;
  return check;
}

void CSingleInstanceCheck::Hold(ScopedHandle handle) {
  std::lock_guard<std::mutex> guard(lock_);
  handles_.push_back(std::move(handle));
}

bool BringWindowOfClassToFront(const wchar_t* windowClass) {
  const HWND window = ::FindWindowW(windowClass, nullptr);
  if (window == nullptr) return false;
  if (::IsIconic(window)) ::ShowWindow(window, SW_RESTORE);
  ::ShowWindow(window, SW_SHOW);
  ::SetForegroundWindow(window);
  return true;
}

bool ClaimSingleInstance() {
  ScopedHandle mutex(::CreateMutexW(nullptr, TRUE, kSingleInstanceMutex));
  // When the mutex already exists, CreateMutexW returns a handle to it with ERROR_ALREADY_EXISTS
  // and does not grant ownership, so the handle is closed at once.
  if (mutex && ::GetLastError() == ERROR_ALREADY_EXISTS) {
    mutex.reset();
    BringWindowOfClassToFront(kMainWindowClass);
    return false;
  }
  CSingleInstanceCheck& check = CSingleInstanceCheck::Instance();
  check.Hold(std::move(mutex));
  // A second handle to the same mutex is kept alongside the owning one, in the same holder.
  check.Hold(ScopedHandle(::OpenMutexW(SYNCHRONIZE, FALSE, kSingleInstanceMutex)));
  return true;
}

}  // namespace velamen
