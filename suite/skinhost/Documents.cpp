/*
 * COM documents that keep a parsed XML tree until it is used. A LayoutDocument builds an element
 * tree from it, either as the root of a host window or under an existing element. A
 * ResourceDocument merges it into the current resource store together with the folder it came
 * from. A load must succeed first, or BuildWindow, BuildInto and Apply return E_UNEXPECTED. A
 * failed load keeps the previously loaded tree.
 */
#include "suite/skinhost/Documents.h"

#include "common/ComPtr.h"
#include "suite/skinhost/Dpi.h"
#include "suite/skinhost/Element.h"
#include "suite/skinhost/Engine.h"
#include "suite/skinhost/HostWindow.h"
#include "suite/skinhost/LayoutBuilder.h"
#include "suite/skinhost/ResourceStore.h"

namespace velamen::skinhost {

namespace {

// Keeps the trailing backslash, so "C:\skin\a.xml" gives "C:\skin\". A bare file name gives an
// empty folder.
std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// Returns empty when the directory does not fit the buffer, because GetCurrentDirectoryW then
// returns the needed size, which exceeds MAX_PATH.
std::wstring CurrentFolder() {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD length = ::GetCurrentDirectoryW(MAX_PATH, buffer);
  if (length == 0 || length > MAX_PATH) return {};
  std::wstring folder(buffer, length);
  if (folder.back() != L'\\') folder += L'\\';
  return folder;
}

// The tree and the loaded flag change only after a successful parse.
HRESULT ParseText(LPCWSTR xml, XmlNode* root, bool* loaded) {
  if (xml == nullptr) return E_POINTER;
  XmlParseResult parsed = ParseXml(xml);
  if (!parsed.ok) return E_INVALIDARG;
  *root = std::move(parsed.root);
  *loaded = true;
  return S_OK;
}

}  // namespace

// A backslash is dropped when the output already ends in one, except while the output is a single
// character. That exception is what keeps a leading double backslash: "//srv//a" becomes \\srv\a.
std::wstring NormalizePath(const std::wstring& path) {
  std::wstring out;
  for (size_t i = 0; i < path.size(); ++i) {
    const wchar_t c = path[i] == L'/' ? L'\\' : path[i];
    if (c == L'\\' && !out.empty() && out.back() == L'\\' && out.size() > 1) continue;
    out.push_back(c);
  }
  return out;
}

HRESULT __stdcall LayoutDocument::LoadFile(LPCWSTR path) {
  if (path == nullptr) return E_POINTER;
  std::wstring error;
  XmlNode root;
  if (!LoadXmlFile(NormalizePath(path), &root, &error)) return E_FAIL;
  root_ = std::move(root);
  loaded_ = true;
  return S_OK;
}

HRESULT __stdcall LayoutDocument::LoadText(LPCWSTR xml) { return ParseText(xml, &root_, &loaded_); }

// The layout is sized to the host's client area, converted to units. A window that already hosts a
// tree is refused. Only a top-level window whose layout root declares a size is resized, with
// AdjustWindowRectEx adding the frame to the declared size.
HRESULT __stdcall LayoutDocument::BuildWindow(HWND host, ISkinElement** rootOut) {
  if (rootOut != nullptr) *rootOut = nullptr;
  if (!loaded_) return E_UNEXPECTED;
  if (!::IsWindow(host)) return E_INVALIDARG;
  if (HostWindow::FromWindow(host) != nullptr) return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
  RECT client{};
  ::GetClientRect(host, &client);
  LayoutRoot info;
  std::wstring error;
  ComPtr<Element> top = ComPtr<Element>::Attach(
      BuildLayout(root_, UnscalePixels(client.right), UnscalePixels(client.bottom), &info, &error));
  if (!top) return E_FAIL;
  const LONG style = static_cast<LONG>(::GetWindowLongPtrW(host, GWL_STYLE));
  if (root_.Attribute(L"size") != nullptr && (style & WS_CHILD) == 0) {
    RECT frame{0, 0, ScaleUnits(info.width), ScaleUnits(info.height)};
    ::AdjustWindowRectEx(&frame, style, FALSE, static_cast<DWORD>(::GetWindowLongPtrW(host, GWL_EXSTYLE)));
    ::SetWindowPos(host, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // If attaching fails, the ComPtr releases the built tree. On success, the caller receives the
  // reference that top held.
  if (HostWindow::Attach(host, top.Get(), info.caption) == nullptr) return E_FAIL;
  if (rootOut != nullptr) *rootOut = top.Detach();
  return S_OK;
}

HRESULT __stdcall LayoutDocument::BuildInto(ISkinElement* parent) {
  if (parent == nullptr) return E_POINTER;
  if (!loaded_) return E_UNEXPECTED;
  Element* element = Element::From(parent);
  RECT units{};
  element->GetRect(&units);
  std::wstring error;
  // The parent's own width and height, in units, are the space the built children are laid out in.
  return BuildLayoutInto(root_, *element, units.right - units.left, units.bottom - units.top, &error) ? S_OK : E_FAIL;
}

HRESULT __stdcall ResourceDocument::LoadFile(LPCWSTR path) {
  if (path == nullptr) return E_POINTER;
  const std::wstring normalized = NormalizePath(path);
  std::wstring error;
  XmlNode root;
  if (!LoadXmlFile(normalized, &root, &error)) return E_FAIL;
  root_ = std::move(root);
  // The folder is taken from the normalized path, so a path written with forward slashes still
  // yields a folder.
  folder_ = FolderOf(normalized);
  loaded_ = true;
  return S_OK;
}

HRESULT __stdcall ResourceDocument::LoadText(LPCWSTR xml) {
  folder_ = CurrentFolder();
  return ParseText(xml, &root_, &loaded_);
}

// Every host window is refreshed before the merge result is reported, so the refresh happens after
// a failed merge too.
HRESULT __stdcall ResourceDocument::Apply() {
  if (!loaded_) return E_UNEXPECTED;
  ResourceStore* resources = CurrentResources();
  if (resources == nullptr) return E_UNEXPECTED;  // no root: nothing to apply to
  std::wstring error;
  const bool merged = resources->Merge(root_, folder_, &error);
  HostWindow::RefreshAll();
  return merged ? S_OK : E_FAIL;
}

}  // namespace velamen::skinhost
