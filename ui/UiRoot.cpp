#include "ui/UiRoot.h"

namespace velamen {
namespace {

// Kept until exit: the engine that owns it is never unloaded.
ComPtr<ISkinRoot>& RootSlot() {
  static ComPtr<ISkinRoot>* slot = new ComPtr<ISkinRoot>();
  return *slot;
}

}  // namespace

ComPtr<ISkinRoot> ProcessUiRoot() { return RootSlot(); }

void PublishProcessUiRoot(ISkinRoot* root) { RootSlot() = ComPtr<ISkinRoot>(root); }

}  // namespace velamen
