/*
 * Decodes an image file into a 32-bpp top-down DIB. The file's bytes go first to DecodePng. Only
 * when it reports the format unsupported does WIC decode the file again from its path, converting
 * to premultiplied BGRA. A malformed PNG fails with no fallback, and the out-parameters are
 * written only on success.
 */
#include "suite/skinhost/ImageDecoder.h"

#include <wincodec.h>

#include <cstring>

#include "common/ComPtr.h"
#include "suite/skinhost/PngDecoder.h"
#include "suite/skinhost/ResourceStore.h"

namespace velamen::skinhost {

namespace {

// COM may already be initialised by the caller in any model; balance only our own success.
class ComScope {
 public:
  // S_FALSE counts as success and is balanced too. A thread already in another apartment model
  // gets a failure here, still has COM, and is not uninitialised.
  ComScope() : hr_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(hr_)) ::CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT hr_;
};

// A 32-bpp top-down DIB section and its bits.
ScopedBitmap CreateTopDownDib(UINT width, UINT height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  ScopedBitmap dib(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0));
  // A DIB whose bits were not provided is released, so callers test only the handle.
  if (*bits == nullptr) dib.reset();
  return dib;
}

}  // namespace

bool DecodeWithSystemCodecs(const std::wstring& path, ScopedBitmap* bitmap, int* width, int* height) {
  ComScope com;
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                factory.PutVoid()))) {
    return false;
  }
  ComPtr<IWICBitmapDecoder> decoder;
  if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                decoder.Put()))) {
    return false;
  }
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  if (FAILED(decoder->GetFrame(0, frame.Put())) || FAILED(factory->CreateFormatConverter(converter.Put())) ||
      FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom))) {
    return false;
  }
  UINT w = 0, h = 0;
  const UINT maxSide = kMaxPngSide;
  // Frames larger than the PNG reader's side limit are refused here too.
  if (FAILED(converter->GetSize(&w, &h)) || w == 0 || h == 0 || w > maxSide || h > maxSide) return false;
  void* bits = nullptr;
  ScopedBitmap dib = CreateTopDownDib(w, h, &bits);
  if (!dib) return false;
  // The stride is 4 bytes per pixel with no padding. Example: 100×50 gives a 400-byte stride and a
  // 20000-byte buffer.
  if (FAILED(converter->CopyPixels(nullptr, w * 4, w * h * 4, static_cast<BYTE*>(bits)))) return false;
  *bitmap = std::move(dib);
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

bool DecodeImageFile(const std::wstring& path, ScopedBitmap* bitmap, int* width, int* height) {
  std::string bytes;
  if (!ReadFileBytes(path, &bytes)) return false;
  PngImage png;
  switch (DecodePng(bytes, &png)) {
    case PngStatus::kMalformed:
      return false;
    case PngStatus::kUnsupported:
      return DecodeWithSystemCodecs(path, bitmap, width, height);
    case PngStatus::kOk:
      break;
  }
  void* bits = nullptr;
  ScopedBitmap dib = CreateTopDownDib(static_cast<UINT>(png.width), static_cast<UINT>(png.height), &bits);
  if (!dib) return false;
  // The reader's pixel bytes are copied unchanged into the DIB.
  std::memcpy(bits, png.pixels.data(), png.pixels.size());
  *bitmap = std::move(dib);
  *width = png.width;
  *height = png.height;
  return true;
}

}  // namespace velamen::skinhost
