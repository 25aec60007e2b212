#pragma once
// Layout and resource documents: files (or text) parsed once, then built
// into windows and elements or merged into the root's resources.

#include <string>

#include "suite/skinhost/SkinHost.h"
#include "suite/skinhost/XmlReader.h"

namespace velamen::skinhost {

// Collapses repeated separators ("...\\ZorudadAzurorozu\\\\MainDlg.xml"),
// keeping a leading "\\\\" of a network path, and turns '/' into '\\'.
std::wstring NormalizePath(const std::wstring& path);

// Reads and parses a document file; false with error set otherwise.
bool LoadXmlFile(const std::wstring& path, XmlNode* root, std::wstring* error);

class LayoutDocument final : public ILayoutDocument {
 public:
  LayoutDocument() = default;
  HRESULT __stdcall QueryInterface(REFIID iid, void** out) override;
  ULONG __stdcall AddRef() override { return ++refs_; }
  ULONG __stdcall Release() override;
  HRESULT __stdcall LoadFile(LPCWSTR path) override;
  HRESULT __stdcall LoadText(LPCWSTR xml) override;
  HRESULT __stdcall BuildWindow(HWND host, ISkinElement** root) override;
  HRESULT __stdcall BuildInto(ISkinElement* parent) override;

 private:
  ~LayoutDocument() = default;
  ULONG refs_ = 1;
  bool loaded_ = false;
  XmlNode root_;
};

class ResourceDocument final : public IResourceDocument {
 public:
  ResourceDocument() = default;
  HRESULT __stdcall QueryInterface(REFIID iid, void** out) override;
  ULONG __stdcall AddRef() override { return ++refs_; }
  ULONG __stdcall Release() override;
  HRESULT __stdcall LoadFile(LPCWSTR path) override;
  HRESULT __stdcall LoadText(LPCWSTR xml) override;
  HRESULT __stdcall Apply() override;

 private:
  ~ResourceDocument() = default;
  ULONG refs_ = 1;
  bool loaded_ = false;
  XmlNode root_;
  std::wstring folder_;
};

}  // namespace velamen::skinhost
