#pragma once
// Layout and resource documents: files (or text) parsed once, then built
// into windows and elements or merged into the root's resources.

#include <string>

#include "suite/skinhost/ComObject.h"
#include "suite/skinhost/SkinHost.h"
#include "suite/skinhost/XmlReader.h"

namespace velamen::skinhost {

// Collapses repeated separators ("...\\ZorudadAzurorozu\\\\MainDlg.xml"),
// keeping a leading "\\\\" of a network path, and turns '/' into '\\'.
std::wstring NormalizePath(const std::wstring& path);

class LayoutDocument final : public ComObject<LayoutDocument, ILayoutDocument, IID_ILayoutDocument> {
 public:
  LayoutDocument() = default;
  HRESULT __stdcall LoadFile(LPCWSTR path) override;
  HRESULT __stdcall LoadText(LPCWSTR xml) override;
  HRESULT __stdcall BuildWindow(HWND host, ISkinElement** root) override;
  HRESULT __stdcall BuildInto(ISkinElement* parent) override;

 private:
  friend class ComObject<LayoutDocument, ILayoutDocument, IID_ILayoutDocument>;
  ~LayoutDocument() = default;
  bool loaded_ = false;
  XmlNode root_;
};

class ResourceDocument final : public ComObject<ResourceDocument, IResourceDocument, IID_IResourceDocument> {
 public:
  ResourceDocument() = default;
  HRESULT __stdcall LoadFile(LPCWSTR path) override;
  HRESULT __stdcall LoadText(LPCWSTR xml) override;
  HRESULT __stdcall Apply() override;

 private:
  friend class ComObject<ResourceDocument, IResourceDocument, IID_IResourceDocument>;
  ~ResourceDocument() = default;
  bool loaded_ = false;
  XmlNode root_;
  std::wstring folder_;
};

}  // namespace velamen::skinhost
