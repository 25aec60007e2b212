#pragma once
// Restarting Windows, which LAN protection needs after its driver was
// installed. Behind an interface so that nothing but the real program can
// restart the machine.

namespace velamen {

class WindowsRestart {
 public:
  virtual ~WindowsRestart() = default;
  // Enables the shutdown privilege of the process and restarts Windows,
  // forcing applications to close.
  virtual void Restart() = 0;
};

// The one that really restarts.
WindowsRestart& SystemWindowsRestart();

}  // namespace velamen
