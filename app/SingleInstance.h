#pragma once
// One interactive run at a time: the first run owns a named mutex; a second
// start brings the first run's main window to the front and ends.

#include <windows.h>

#include <mutex>
#include <vector>

#include "common/UniqueHandle.h"

namespace velamen {

inline constexpr wchar_t kSingleInstanceMutex[] = L"____PelqorKORVELIN_____";

// Holds the handles that keep the run's mutex owned until process exit.
class CSingleInstanceCheck {
 public:
  static CSingleInstanceCheck& Instance();
  void Hold(ScopedHandle handle);

 private:
  CSingleInstanceCheck() = default;

  std::mutex lock_;
  std::vector<ScopedHandle> handles_;
};

// Restores (when minimised), shows and activates the top-level window of
// `windowClass`; false when there is none.
bool BringWindowOfClassToFront(const wchar_t* windowClass);

// True when this is the only interactive run; it then owns the mutex for
// the rest of the process. Otherwise the first run's main window is brought
// to the front and the answer is false.
bool ClaimSingleInstance();

}  // namespace velamen
