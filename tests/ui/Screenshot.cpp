/*
 * Captures the screen pixels under a window and writes them as a PNG through WIC. The window is
 * repainted, then its rectangle is copied from the screen into a top-down 32-bit DIB, again and
 * again until two copies in a row match. The alpha bytes are then forced opaque and the buffer is
 * encoded to the screenshot folder under the given name.
 */
#include "Screenshot.h"

#include <wincodec.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/ComPtr.h"
#include "common/UniqueHandle.h"

namespace velamen::test {
namespace {

constexpr int kSettleAttempts = 50;
constexpr DWORD kSettleCheckMs = 20;

}  // namespace

bool SaveWindowScreenshot(HWND window, const wchar_t* name) {
  RECT rect{};
  if (!::GetWindowRect(window, &rect)) return false;
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // A zero or negative size returns false before any GDI object is made.
  if (width <= 0 || height <= 0) return false;
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);

  // The screen's pixels, so the shot shows exactly what a user sees.
  ScopedGetDc screen(nullptr);
  ScopedMemoryDc memory(::CreateCompatibleDC(screen.get()));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so row 0 is the window's top row, the order
  // WritePixels is given.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  ScopedBitmap bitmap(::CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!memory || !bitmap || bits == nullptr) return false;
  // The paint above reaches the screen when the window's thread next waits:
  // captures are taken until two in a row are alike.
  auto* pixels = static_cast<BYTE*>(bits);
  // Four bytes per pixel with no row padding at 32 bits; a 200 × 100 window gives 80,000 bytes.
  const size_t size = static_cast<size_t>(width) * height * 4;
  std::vector<BYTE> previous;
  for (int attempt = 0; attempt < kSettleAttempts; ++attempt) {
    {
      ScopedSelectObject select(memory.get(), bitmap.get());
      if (!::BitBlt(memory.get(), 0, 0, width, height, screen.get(), rect.left, rect.top, SRCCOPY)) return false;
    }
    // With 50 attempts 20 ms apart the wait stays near one second; if no two copies match, the
    // last one is kept.
    if (previous.size() == size && std::equal(previous.begin(), previous.end(), pixels)) break;
    previous.assign(pixels, pixels + size);
    ::Sleep(kSettleCheckMs);
  }
  // The fourth byte of each BGRA pixel is set to 255, so the PNG is opaque whatever the screen
  // copy left in it.
  for (int i = 0; i < width * height; ++i) pixels[i * 4 + 3] = 0xFF;

  // CreateDirectoryW's result is ignored; it fails harmlessly when the folder already exists.
  const std::wstring folder = VELAMEN_SCREENSHOTS;
  ::CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring path = folder + L"\\" + name + L".png";
  const HRESULT init = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  bool saved = false;
  {
    // The COM pointers are released at this block's end, before the CoUninitialize below.
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    // The && chain stops at the first failing step and leaves saved false; WritePixels takes every
    // row at a stride of width × 4.
    saved = SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IWICImagingFactory, factory.PutVoid())) &&
            SUCCEEDED(factory->CreateStream(stream.Put())) &&
            SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
            SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Put())) &&
            SUCCEEDED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) &&
            SUCCEEDED(encoder->CreateNewFrame(frame.Put(), nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
            SUCCEEDED(frame->SetSize(width, height)) && SUCCEEDED(frame->SetPixelFormat(&format)) &&
            SUCCEEDED(frame->WritePixels(height, width * 4, width * height * 4, pixels)) &&
            SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
  }
  // Only a successful CoInitializeEx, S_FALSE included, is balanced; a failure such as another
  // apartment mode is not.
  if (SUCCEEDED(init)) ::CoUninitialize();
  return saved;
}

}  // namespace velamen::test
