// The library's exported entry points (names pinned in Dureviv.def).

#include <new>

#include "suite/dureviv/DurevivContract.h"
#include "suite/dureviv/UsageReportObject.h"
#include "suite/dureviv/UsageTransport.h"
#include "suite/dureviv/UtilityObject.h"

using namespace velamen::dureviv;

extern "C" {

HRESULT __stdcall CreateObject(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (!IsEqualGUID(iid, kIidUtility) && !IsEqualGUID(iid, IID_IUnknown)) return E_NOINTERFACE;
  auto* utility = new (std::nothrow) UtilityObject();
  if (utility == nullptr) return E_OUTOFMEMORY;
  *object = static_cast<IUtility*>(utility);
  return S_OK;
}

HRESULT __stdcall CreateReportObject(REFCLSID clsid, IUsageReport** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (!IsEqualGUID(clsid, kClsidUsageReport)) return CLASS_E_CLASSNOTAVAILABLE;
  auto* report = new (std::nothrow) UsageReportObject();
  if (report == nullptr) return E_OUTOFMEMORY;
  AcquireNetwork();
  *object = report;
  return S_OK;
}

void __stdcall DestroyReportObject(IUsageReport* object) {
  if (object == nullptr) return;
  object->Release();
  ReleaseNetwork();
}

// The suite's services run processes for the desktop's user; this program
// already runs as that user, so starting the process directly is starting it
// as the interactive user.
BOOL __stdcall LaunchProcessAsUser(LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                                   LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                                   LPVOID environment, LPCWSTR directory, LPSTARTUPINFOW startup,
                                   LPPROCESS_INFORMATION information) {
  return ::CreateProcessW(application, commandLine, processAttributes, threadAttributes, inheritHandles, flags,
                          environment, directory, startup, information);
}

}  // extern "C"
