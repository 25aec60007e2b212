/*
 * Implements the service over three sources. The first is the program folder's firewall-state
 * library, loaded through the checked loader for network and LAN protection and again through the
 * trusted loader for the camera plug-in. The second is the lattice library, which answers LAN
 * support and driver state. The third is registry values under the sentinel key, used for camera
 * protection when the newer plug-in is absent. Libraries and objects are made lazily under
 * loadLock_ and then kept, while states are read anew on every call. Every Switch ends with the
 * announce callback.
 */
#include "guard/ProtectionStateService.h"

#include <shlwapi.h>

#include "common/ModulePath.h"
#include "common/RegistryValues.h"
#include "common/Wow64.h"
#include "guard/CameraPlugin.h"
#include "guard/ProtectionAnnouncement.h"
#include "suite/qorlattice/LatticeContract.h"
#include "suitelink/TrustedFile.h"
#include "suitelink/TrustedLoading.h"
#include "ui/SkinnedMessageBox.h"

namespace velamen {
namespace {

constexpr wchar_t kFireWallLibrary[] = L"Qorbastion.dll";
constexpr wchar_t kLatticeLibrary[] = L"Qorlattice.dll";

// The suite's settings of camera protection without the newer plug-in.
constexpr wchar_t kSentinelKey[] = L"SOFTWARE\\QorSafe\\sentinel";
constexpr wchar_t kCameraSettingsValue[] = L"CmrSettings";
constexpr wchar_t kCameraFirstValue[] = L"CmrFirst";
constexpr DWORD kCameraSettingsOn = 7;
constexpr DWORD kCameraSettingsOff = 6;
constexpr DWORD kCameraFirstBySwitch = 1;
constexpr DWORD kCameraFirstByMainWindow = 2;

constexpr wchar_t kRestartTitle[] = L"QorVelamen";
constexpr wchar_t kRestartQuestion[] = L"局域网防护需重启计算机后才能生效，您是否需要\n现在就重启计算机？";
constexpr UINT kTwoButtons = MB_OKCANCEL;
constexpr int kAccepted = IDOK;

template <typename Fn>
Fn Export(HMODULE module, const char* name) {
  // A null module yields a null function, so callers test only the result; the cast passes through
  // void* to turn FARPROC into the target type.
  return module == nullptr ? nullptr
                           : reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

// "CmrFirst" records only the first of the two ways camera protection is met.
void MarkCameraFirstUse(DWORD how) {
  // The value is written only while it reads 0, so whichever mark comes first (1 from a switch, 2
  // from the main window's start) stays.
  if (ReadMachineDword(kSentinelKey, kCameraFirstValue) == 0) {
    (void)WriteMachineDword(kSentinelKey, kCameraFirstValue, how);
  }
}

std::wstring ProgramFolder() {
  const std::wstring program = ModuleFilePath();
  const size_t separator = program.find_last_of(L"\\/");
  // A module path without a separator gives an empty folder, and ProgramFile then yields a name
  // led by a backslash.
  return separator == std::wstring::npos ? std::wstring() : program.substr(0, separator);
}

}  // namespace

ProtectionStateService& ProtectionStateService::Instance() {
  // Being a function-local static, the service is built once, on the first call; the language
  // makes that initialisation thread-safe.
  static ProtectionStateService service({
      ProgramFolder(),
      IsWow64(),
      [](const std::wstring& path) { return IsTrustedFile(path) ? TrustedLoadLibrary(path) : ScopedModule(); },
      [](const std::wstring& path) { return TrustedLoadLibrary(path); },
      // Asked from the UI thread while the user works in the main window,
      // whose box it then is: no owner means the active window.
      [](const wchar_t* text, const wchar_t* title, UINT style) {
        return ShowSkinnedMessageBox(nullptr, text, title, style);
      },
      &AnnounceProtectionChange,
      &SystemWindowsRestart(),
  });
  return service;
}

ProtectionStateService::ProtectionStateService(ProtectionStateEnvironment environment)
    : environment_(std::move(environment)), cameraPlugin_(environment_.programFolder) {}

ProtectionStateService::FireWallState ProtectionStateService::CreateFireWallState(ScopedModule library) {
  FireWallState state;
  const auto create = Export<bastion::CreateFireWallStateFn>(library.get(), bastion::kCreateFireWallStateExport);
  // Without the export, the returned state has neither library nor object, and the library is not
  // kept.
  if (create == nullptr) return state;
  state.library = std::move(library);
  state.object = ComPtr<bastion::IFireWallState>::Attach(create());
  return state;
}

void ProtectionStateService::LoadAhead() {
  (void)OwnFireWallState();
  (void)Lattice();
  // The camera object is loaded only for the newer plug-in, the only case in which the reads touch
  // it.
  if (IsNewCameraPlugin()) (void)CameraFireWallState();
}

void ProtectionStateService::EnsureFireWallState() {
  const std::lock_guard lock(loadLock_);
  // Unlike OwnFireWallState, this attempts the load again whenever the object is still null, even
  // after a failed try.
  LoadOwnFireWallState();
}

void ProtectionStateService::LoadOwnFireWallState() {
  // The flag is set even on failure, so ordinary reads do not retry on every call; only
  // EnsureFireWallState retries.
  ownTried_ = true;
  if (own_.object) return;
  const std::wstring path = ProgramFile(kFireWallLibrary);
  // An absent library simply leaves no object, without going through the checked loader.
  if (!::PathFileExistsW(path.c_str())) return;
  own_ = CreateFireWallState(environment_.loadCheckedLibrary(path));
}

bastion::IFireWallState* ProtectionStateService::OwnFireWallState() {
  const std::lock_guard lock(loadLock_);
  if (!ownTried_) LoadOwnFireWallState();
  return own_.object.Get();
}

bastion::IFireWallState* ProtectionStateService::CameraFireWallState() {
  const std::lock_guard lock(loadLock_);
  // The camera object is tried only once; a failure stays null for the service's life.
  if (!cameraTried_) {
    cameraTried_ = true;
    camera_ = CreateFireWallState(environment_.loadTrustedLibrary(ProgramFile(kFireWallLibrary)));
  }
  return camera_.object.Get();
}

HMODULE ProtectionStateService::Lattice() {
  const std::lock_guard lock(loadLock_);
  // With no tried flag, an absent lattice library is looked for again on every call.
  if (!lattice_) {
    const std::wstring path = ProgramFile(kLatticeLibrary);
    if (::PathFileExistsW(path.c_str())) lattice_ = environment_.loadCheckedLibrary(path);
  }
  return lattice_.get();
}

bool ProtectionStateService::IsNewCameraPlugin() const { return cameraPlugin_.IsNew(); }

bool ProtectionStateService::IsLanDriverInstalled() {
  const auto installed = Export<lattice::IsDrvInstallFn>(Lattice(), lattice::kIsDrvInstallExport);
  return installed != nullptr && installed() != 0;
}

int ProtectionStateService::RawState(int kind) {
  switch (kind) {
    case kNetworkProtection: {
      bastion::IFireWallState* state = OwnFireWallState();
      // A missing object reads as off, never as unsupported, so the network row is always built.
      return state != nullptr && state->GetNetProtection() != 0 ? kProtectionOn : kProtectionOff;
    }
    case kCameraProtection:
      return RawCameraState();
    case kLanProtection: {
      const auto supported = Export<lattice::IsSupportedFn>(Lattice(), lattice::kIsSupportedExport);
      // LAN is unsupported when the export is missing or answers 0; otherwise its on or off state
      // comes from the own object.
      if (supported == nullptr || supported() == 0) return kProtectionUnsupported;
      bastion::IFireWallState* state = OwnFireWallState();
      return state != nullptr && state->GetLanProtection() != 0 ? kProtectionOn : kProtectionOff;
    }
    default:
      return kProtectionUnsupported;
  }
}

int ProtectionStateService::RawCameraState() {
  if (IsNewCameraPlugin()) {
    bastion::IFireWallState* state = CameraFireWallState();
    return state != nullptr && state->GetProtectionById(bastion::kCameraProtectionId) != 0 ? kProtectionOn
                                                                                           : kProtectionOff;
  }
  // Without the newer plug-in, a WOW64 process reports camera protection as unsupported, which
  // hides its row; otherwise only the value 7 reads as on, and 6 or any other value reads as off.
  if (environment_.wow64) return kProtectionUnsupported;
  return ReadMachineDword(kSentinelKey, kCameraSettingsValue) == kCameraSettingsOn ? kProtectionOn : kProtectionOff;
}

int ProtectionStateService::Switch(int kind, bool on) {
  int result = 0;
  if (kind == kNetworkProtection) {
    bastion::IFireWallState* state = OwnFireWallState();
    result = state != nullptr ? state->SetNetProtection(on ? 1 : 0) : 0;
  } else if (kind == kCameraProtection) {
    result = SwitchCamera(on);
  } else if (kind == kLanProtection) {
    result = SwitchLan(on);
  }
  // Announced even when nothing was switched, or when the kind is none of the three.
  environment_.announce();
  return result;
}

int ProtectionStateService::SwitchCamera(bool on) {
  if (IsNewCameraPlugin()) {
    bastion::IFireWallState* state = CameraFireWallState();
    DWORD resultWord = 0;
    return state != nullptr ? state->SetProtectionById(bastion::kCameraProtectionId, on ? 1 : 0, &resultWord) : 0;
  }
  if (environment_.wow64) return 0;
  // The first-use mark is written before the setting, so it records a switch even when the write
  // of the setting fails.
  MarkCameraFirstUse(kCameraFirstBySwitch);
  return WriteMachineDword(kSentinelKey, kCameraSettingsValue, on ? kCameraSettingsOn : kCameraSettingsOff) ? 1 : 0;
}

int ProtectionStateService::SwitchLan(bool on) {
  bastion::IFireWallState* state = OwnFireWallState();
  if (state == nullptr) return 0;
  DWORD restartNeeded = 0;
  const int result = state->SetLanProtection(on ? 1 : 0, &restartNeeded);
  // The restart happens only on IDOK; the returned result is SetLanProtection's whether or not
  // Windows restarts.
  if (restartNeeded != 0 && environment_.ask(kRestartQuestion, kRestartTitle, kTwoButtons) == kAccepted) {
    environment_.restart->Restart();
  }
  return result;
}

// Mark 2 sticks only when neither an earlier start nor a camera switch has written the value.
void ProtectionStateService::InitSettings() { MarkCameraFirstUse(kCameraFirstByMainWindow); }

}  // namespace velamen
