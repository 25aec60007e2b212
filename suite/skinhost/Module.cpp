// The engine's exports: the class factory, DPI awareness and unit scaling.
#include <windows.h>

#include "common/UniqueHandle.h"
#include "suite/skinhost/ComObject.h"
#include "suite/skinhost/Dpi.h"
#include "suite/skinhost/Root.h"
#include "suite/skinhost/SkinHost.h"

namespace velamen::skinhost {

namespace {

// One factory per class; stateless, so one static object serves every caller.
class ClassFactory final : public UncountedComObject<IClassFactory, IID_IClassFactory> {
 public:
  explicit ClassFactory(const CLSID& clsid) : clsid_(clsid) {}
  // Clears the out pointer first, so every failure leaves it null. Aggregation is refused, and the
  // object is made by CreateEngineObject for the stored class.
  HRESULT __stdcall CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return CreateEngineObject(clsid_, iid, object);
  }
  // Lock requests are accepted and not counted.
  HRESULT __stdcall LockServer(BOOL) override { return S_OK; }

 private:
  CLSID clsid_;
};

}  // namespace

}  // namespace velamen::skinhost

extern "C" HRESULT __stdcall DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  using namespace velamen;
  using namespace velamen::skinhost;
  // Built once on the first call; one uncounted factory for each of the three classes.
  static ClassFactory rootFactory(CLSID_SkinRoot);
  static ClassFactory layoutFactory(CLSID_LayoutDocument);
  static ClassFactory resourceFactory(CLSID_ResourceDocument);
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // Any class other than the three gets CLASS_E_CLASSNOTAVAILABLE.
  ClassFactory* factory = clsid == CLSID_SkinRoot         ? &rootFactory
                          : clsid == CLSID_LayoutDocument ? &layoutFactory
                          : clsid == CLSID_ResourceDocument ? &resourceFactory
                                                            : nullptr;
  if (factory == nullptr) return CLASS_E_CLASSNOTAVAILABLE;
  // The requested interface is obtained through the factory's QueryInterface.
  return factory->QueryInterface(iid, object);
}

extern "C" void __stdcall set_dpi_flag(BOOL dpiAware) {
  // 96 is used unless dpiAware is set; then the screen's horizontal DPI is read through a screen
  // DC released at the end of the block.
  int dpi = 96;
  if (dpiAware) {
    velamen::ScopedGetDc screen(nullptr);
    dpi = ::GetDeviceCaps(screen.get(), LOGPIXELSX);
  }
  velamen::skinhost::SetScaleDpi(dpi);
}

// Converts units through the scale set by set_dpi_flag.
extern "C" LONG __stdcall scale(LONG units) { return velamen::skinhost::ScaleUnits(units); }
