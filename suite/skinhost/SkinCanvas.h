#pragma once
// ISkinCanvas over the render interface, handed to a custom control's Paint.
// It lives on the painter's stack: valid only during that call (reference
// counting is accepted but never frees it).

#include "suite/skinhost/ComObject.h"
#include "suite/skinhost/Renderer.h"
#include "suite/skinhost/ResourceStore.h"
#include "suite/skinhost/SkinHost.h"

namespace velamen::skinhost {

class SkinCanvas final : public UncountedComObject<ISkinCanvas, IID_ISkinCanvas> {
 public:
  SkinCanvas(Renderer& renderer, const ResourceStore& resources) : renderer_(renderer), resources_(resources) {}
  SkinCanvas(const SkinCanvas&) = delete;
  SkinCanvas& operator=(const SkinCanvas&) = delete;
  ~SkinCanvas();

  void __stdcall FillRect(const RECT* rect, DWORD argb, LONG cornerRadius) override;
  BOOL __stdcall DrawImage(LPCWSTR key, const RECT* dest, BYTE alpha) override;
  void __stdcall DrawText(LPCWSTR text, const RECT* rect, LPCWSTR textStyle, UINT dtFormat) override;
  void __stdcall PushClip(const RECT* rect) override;
  void __stdcall PopClip() override;
  LONG __stdcall Scale(LONG units) override;

 private:
  Renderer& renderer_;
  const ResourceStore& resources_;
  int clipDepth_ = 0;
};

}  // namespace velamen::skinhost
