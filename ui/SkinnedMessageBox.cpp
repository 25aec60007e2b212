/*
 * Shows a message box by one of two routes: the program's own CSiteUIMsgBox when the new skin is
 * available, else the message box service of the UI host proxy.
 */
#include "ui/SkinnedMessageBox.h"

#include "ui/SiteUIMsgBox.h"
#include "ui/SkinCapabilities.h"
#include "ui/UiHost.h"

namespace velamen {

int ShowSkinnedMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  if (IsNewSkinAvailable()) {
    CSiteUIMsgBox box(caption ? caption : L"", text ? text : L"", type);
    box.SetOwner(owner != nullptr ? owner : ::GetActiveWindow());
    return static_cast<int>(box.DoModal());
  }
  const ComPtr<ISiteUIProxy> proxy = BoundUiHostProxy();
  ComPtr<IMessageBoxService> service;
  // This route only uses a proxy that is already bound and never binds one, so it gives -1 before
  // the UI host is loaded.
  if (!proxy || FAILED(proxy->GetMessageBoxService(service.Put())) || !service) return -1;
  return service->ShowMessageBox(owner, text, caption, type, 0, 0, 0);
}

}  // namespace velamen
