#pragma once
// Loads the built UI host from the suite image the way the program does
// (skinhost.dll through DllGetClassObject, the proxy through its exports),
// applies the tests' small skin, and hosts layouts in plain test windows.

#include <windows.h>

#include <functional>
#include <string>

#include "common/ComPtr.h"
#include "common/UniqueHandle.h"
#include "suite/skinhost/SkinHost.h"

namespace velamen::skinhost::test {

class EngineLoader {
 public:
  // imageFolder: the suite image (Windows path). False when a step fails.
  bool Load(const std::wstring& imageFolder);
  bool LoadProxy(const std::wstring& imageFolder);
  bool ApplySkin(const std::wstring& resourceFile);
  ComPtr<ILayoutDocument> LayoutFromFile(const std::wstring& path);
  ComPtr<ILayoutDocument> LayoutFromText(const wchar_t* xml);

  ISkinRoot* root() const { return root_.Get(); }
  ISiteUIProxy* proxy() const { return proxy_.Get(); }
  ISkinAutomation* automation() const { return automation_.Get(); }
  ScaleFunction scale() const { return scale_; }

 private:
  // Modules first: members are destroyed in reverse order, so every
  // interface is released before its library is unloaded.
  ScopedModule engine_;
  ScopedModule proxyModule_;
  ScaleFunction scale_ = nullptr;
  ComPtr<ISkinRoot> root_;
  ComPtr<ISkinAutomation> automation_;
  ComPtr<ISiteUIProxy> proxy_;
};

// A typed export of a loaded library, or null.
template <typename Function>
Function ExportOf(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

// A plain top-level window to build layouts into.
ScopedWindow CreateTestWindow(const wchar_t* title);

// Runs the thread's messages until done() holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);

// The tests' skin: its resource file (Windows path).
std::wstring TestSkinFile(const wchar_t* name);

}  // namespace velamen::skinhost::test
