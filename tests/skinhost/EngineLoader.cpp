/*
 * Loads skinhost.dll from the suite image, takes its DllGetClassObject and scale exports, builds
 * the root through the class factory and queries automation from that root. LoadProxy, ApplySkin
 * and both layout helpers all go through root_, so Load must have succeeded first. Every step
 * stops at the first failed call and reports it as false or a null document. The free helpers make
 * plain popup windows of one registered class and pump this thread's messages until a condition
 * holds or the time runs out.
 */
#include "EngineLoader.h"

namespace velamen::skinhost::test {

namespace {

using DllGetClassObjectFunction = HRESULT(__stdcall*)(REFCLSID, REFIID, void**);

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool EngineLoader::Load(const std::wstring& imageFolder) {
  engine_.reset(::LoadLibraryW((imageFolder + L"\\skinhost.dll").c_str()));
  if (!engine_) return false;
  auto getClassObject =
      ExportOf<DllGetClassObjectFunction>(engine_.get(), "DllGetClassObject");
  scale_ = ExportOf<ScaleFunction>(engine_.get(), "scale");
  // Both exports must exist; if either is missing the module stays loaded but Load reports false.
  if (getClassObject == nullptr || scale_ == nullptr) return false;
  ComPtr<IClassFactory> factory;
  if (FAILED(getClassObject(CLSID_SkinRoot, IID_IClassFactory, factory.PutVoid()))) return false;
  if (FAILED(factory->CreateInstance(nullptr, IID_ISkinRoot, root_.PutVoid()))) return false;
  // Load succeeds only when the root also answers for the automation interface.
  return SUCCEEDED(root_->QueryInterface(IID_ISkinAutomation, automation_.PutVoid()));
}

bool EngineLoader::LoadProxy(const std::wstring& imageFolder) {
  proxyModule_.reset(::LoadLibraryW((imageFolder + L"\\UTILS\\SkinHostProxy.dll").c_str()));
  if (!proxyModule_) return false;
  auto get = ExportOf<GetSiteUIProxyFunction>(proxyModule_.get(), "GetSiteUIProxy");
  if (get == nullptr) return false;
  proxy_ = ComPtr<ISiteUIProxy>::Attach(get());
  // Uses root_, so Load must already have succeeded; SetRoot joins the proxy to this engine's
  // root.
  return proxy_ && SUCCEEDED(proxy_->SetRoot(root_.Get()));
}

bool EngineLoader::ApplySkin(const std::wstring& resourceFile) {
  ComPtr<IResourceDocument> document;
  ComPtr<IResourceRegistry> registry;
  // The && chain stops at the first failure, so a document is registered with the root's registry
  // only after it has loaded.
  return SUCCEEDED(root_->CreateObject(CLSID_ResourceDocument, IID_IResourceDocument, document.PutVoid())) &&
         SUCCEEDED(document->LoadFile(resourceFile.c_str())) &&
         SUCCEEDED(root_->GetResourceRegistry(registry.Put())) && SUCCEEDED(registry->Register(document.Get()));
}

ComPtr<ILayoutDocument> EngineLoader::LayoutFromFile(const std::wstring& path) {
  ComPtr<ILayoutDocument> document;
  if (FAILED(root_->CreateObject(CLSID_LayoutDocument, IID_ILayoutDocument, document.PutVoid())) ||
      FAILED(document->LoadFile(path.c_str()))) {
    return nullptr;
  }
  return document;
}

ComPtr<ILayoutDocument> EngineLoader::LayoutFromText(const wchar_t* xml) {
  ComPtr<ILayoutDocument> document;
  if (FAILED(root_->CreateObject(CLSID_LayoutDocument, IID_ILayoutDocument, document.PutVoid())) ||
      FAILED(document->LoadText(xml))) {
    return nullptr;
  }
  return document;
}

ScopedWindow CreateTestWindow(const wchar_t* title) {
  // The class is registered once per process, on the first call; if that registration fails the
  // atom stays 0 and every later call returns an empty window.
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = TestWindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"SkinHostTestWindow";
    return ::RegisterClassW(&wc);
  }();
  if (atom == 0) return ScopedWindow();
  // A 400 by 300 popup at 80,60; building a layout resizes it to the layout's own size.
  return ScopedWindow(::CreateWindowExW(0, L"SkinHostTestWindow", title, WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX, 80,
                                        60, 400, 300, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr));
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  while (!done()) {
    // Unsigned subtraction gives the right elapsed time even across a GetTickCount wraparound;
    // done is checked before the clock, so a condition already true returns true without pumping.
    if (::GetTickCount() - start > timeoutMs) return false;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  return true;
}

// Joins with a forward slash, so an empty name gives the skin folder followed by a slash.
std::wstring TestSkinFile(const wchar_t* name) { return std::wstring(SKINHOST_TEST_SKIN) + L"/" + name; }

}  // namespace velamen::skinhost::test
