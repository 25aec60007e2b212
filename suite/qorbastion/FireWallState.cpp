/*
 * Implements the firewall-state object over registry values: every get reads its value anew and
 * every set writes it, so the object itself holds only its reference count. Switch values other
 * than 0 and 1 are refused with 0. Switching LAN protection on first checks the Qorlattice key for
 * support and records the driver's installation there before the switch itself, which tells the
 * caller whether a restart is needed.
 */
#include "suite/qorbastion/FireWallState.h"

#include "common/RegKey.h"
#include "suite/qorlattice/LatticeContract.h"

namespace velamen::bastion {
namespace {

constexpr wchar_t kStateKey[] = L"SOFTWARE\\QorSafe\\Qorbastion";
constexpr wchar_t kNetValue[] = L"NetProtection";
constexpr wchar_t kLanValue[] = L"LanProtection";
constexpr wchar_t kCameraValue[] = L"CameraProtection";

DWORD ReadValue(const wchar_t* key, const wchar_t* name, DWORD missing) {
  RegKey opened;
  DWORD value = missing;
  if (opened.Open(HKEY_LOCAL_MACHINE, key, KEY_QUERY_VALUE) == ERROR_SUCCESS) (void)opened.ReadDword(name, &value);
  return value;
}

bool WriteValue(const wchar_t* key, const wchar_t* name, DWORD value) {
  RegKey opened;
  return opened.Create(HKEY_LOCAL_MACHINE, key, KEY_SET_VALUE) == ERROR_SUCCESS &&
         opened.WriteDword(name, value) == ERROR_SUCCESS;
}

// Normalises any non-zero stored value to 1, so callers see only 0 or 1.
int ReadState(const wchar_t* name) { return ReadValue(kStateKey, name, 0) != 0 ? 1 : 0; }

bool IsSwitchValue(int on) { return on == 0 || on == 1; }

}  // namespace

HRESULT __stdcall FireWallState::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  // Only IUnknown and kIidFireWallState are answered; both hand out the same pointer after adding
  // a reference.
  if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, kIidFireWallState)) {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  *object = static_cast<IFireWallState*>(this);
  return S_OK;
}

ULONG __stdcall FireWallState::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&references_)); }

ULONG __stdcall FireWallState::Release() {
  const LONG left = ::InterlockedDecrement(&references_);
  // The object starts at one reference, so the creator's single Release frees it.
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

int __stdcall FireWallState::GetLanProtection() { return ReadState(kLanValue); }

int __stdcall FireWallState::GetNetProtection() { return ReadState(kNetValue); }

int __stdcall FireWallState::SetLanProtection(int on, DWORD* restartNeeded) {
  if (!IsSwitchValue(on)) return 0;
  // A missing Supported value defaults to 1, so only an explicit 0 refuses switching on.
  if (on == 1 && ReadValue(lattice::kLatticeKey, lattice::kSupportedValue, 1) == 0) return 0;
  // The first switch-on installs the LAN driver, which Windows loads only
  // at its next start.
  const bool installs = on == 1 && ReadValue(lattice::kLatticeKey, lattice::kDriverInstalledValue, 0) == 0;
  // If the install flag cannot be recorded, the switch is left untouched and restartNeeded is not
  // written.
  if (installs && !WriteValue(lattice::kLatticeKey, lattice::kDriverInstalledValue, 1)) return 0;
  // Switching off, or on with the driver already recorded, gives 0; only the call that records the
  // install gives 1.
  if (restartNeeded != nullptr) *restartNeeded = installs ? 1 : 0;
  return WriteValue(kStateKey, kLanValue, static_cast<DWORD>(on)) ? 1 : 0;
}

int __stdcall FireWallState::SetNetProtection(int on) {
  return IsSwitchValue(on) && WriteValue(kStateKey, kNetValue, static_cast<DWORD>(on)) ? 1 : 0;
}

int __stdcall FireWallState::GetProtectionById(DWORD id) {
  // Any id but kCameraProtectionId answers 0, the same as off.
  return id == kCameraProtectionId ? ReadState(kCameraValue) : 0;
}

int __stdcall FireWallState::SetProtectionById(DWORD id, int on, DWORD* state) {
  if (id != kCameraProtectionId || !IsSwitchValue(on) || !WriteValue(kStateKey, kCameraValue, static_cast<DWORD>(on))) {
    return 0;
  }
  // state is written only after the write succeeded, and then equals on.
  if (state != nullptr) *state = static_cast<DWORD>(on);
  return 1;
}

}  // namespace velamen::bastion
