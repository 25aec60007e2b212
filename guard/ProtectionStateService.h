#pragma once
// ProtectionStateService reads and switches the intrusion protections:
// network (kind 0) and LAN (kind 4) protection through the suite's
// firewall-state object, camera protection (kind 3) through a second such
// object when the newer camera plug-in is present, else through the suite's
// settings. States are never cached: every read asks the components anew.
// Every switch is announced to the rest of the suite.
//
// Threads: libraries and objects are loaded under a lock, so reads and
// LoadAhead may come from any thread (the start loads ahead in the
// background, the privacy check reads on its worker); switches come from
// the UI thread. The objects and libraries it loads live until it goes away
// (process exit for the instance).

#include <windows.h>

#include <functional>
#include <mutex>
#include <string>

#include "common/ComPtr.h"
#include "common/UniqueHandle.h"
#include "guard/CameraPlugin.h"
#include "guard/ProtectionKind.h"
#include "guard/WindowsRestart.h"
#include "suite/qorbastion/FireWallStateContract.h"

namespace velamen {

// What the service touches outside the process's memory.
struct ProtectionStateEnvironment {
  // The folder of the running program, where the firewall-state library, the
  // web-protection library and the camera plug-in lie.
  std::wstring programFolder;
  bool wow64 = false;
  // Loads a suite library that exists and passes the trust decision; a
  // suite file that exists but fails it is a damaged suite (the damaged-file
  // prompt ends the process). Null otherwise.
  std::function<ScopedModule(const std::wstring& path)> loadCheckedLibrary;
  // The same decision without the prompt: null for an untrusted library.
  std::function<ScopedModule(const std::wstring& path)> loadTrustedLibrary;
  // The skinned message box over the main window; its answer.
  std::function<int(const wchar_t* text, const wchar_t* title, UINT style)> ask;
  // Tells the suite that a protection was switched.
  std::function<void()> announce;
  WindowsRestart* restart = nullptr;  // not owned
};

class ProtectionStateService {
 public:
  // The process's instance, on the real machine.
  static ProtectionStateService& Instance();

  explicit ProtectionStateService(ProtectionStateEnvironment environment);
  ProtectionStateService(const ProtectionStateService&) = delete;
  ProtectionStateService& operator=(const ProtectionStateService&) = delete;

  // kProtectionOn, kProtectionOff or kProtectionUnsupported (also for a kind
  // that is none of the three).
  int RawState(int kind);
  bool IsOn(int kind) { return RawState(kind) == kProtectionOn; }

  // Non-zero on success. Announced whatever the result. Switching LAN
  // protection on may need a restart of Windows: the user is asked, and the
  // protection stays switched whatever the answer.
  int Switch(int kind, bool on);

  // At the main window's start: marks camera protection as met ("CmrFirst"
  // 2) unless a start or a camera switch marked it before.
  void InitSettings();

  // Loads every library and object the reads use, so that a first read
  // elsewhere does not wait for them. Any thread.
  void LoadAhead();

  // The page's refresh: creates the firewall-state object if it is still
  // missing (an absent library may have been installed meanwhile).
  void EnsureFireWallState();

  bool IsNewCameraPlugin() const;

  // The firewall-state object behind network and LAN protection, made on
  // first use; null when its library is missing or made none. Owned by the
  // service. For callers that switch quietly and announce on their own terms.
  bastion::IFireWallState* OwnFireWallState();

  // False without the web-protection library or its answer.
  bool IsLanDriverInstalled();

 private:
  // A firewall-state object with the library that made it, released before it.
  struct FireWallState {
    ScopedModule library;
    ComPtr<bastion::IFireWallState> object;
  };

  static FireWallState CreateFireWallState(ScopedModule library);
  void LoadOwnFireWallState();  // with loadLock_ held
  bastion::IFireWallState* CameraFireWallState();
  HMODULE Lattice();
  int RawCameraState();
  int SwitchCamera(bool on);
  int SwitchLan(bool on);
  std::wstring ProgramFile(const wchar_t* name) const { return environment_.programFolder + L"\\" + name; }

  ProtectionStateEnvironment environment_;
  CameraPluginProbe cameraPlugin_;
  // The libraries and objects are made on first use, which may come from the
  // privacy check's worker while the page asks on the UI thread; once made
  // they stay until the service goes.
  std::mutex loadLock_;
  FireWallState own_;
  bool ownTried_ = false;
  FireWallState camera_;
  bool cameraTried_ = false;
  ScopedModule lattice_;
};

}  // namespace velamen
