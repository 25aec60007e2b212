#pragma once
// Move-only owners for Win32 resources. Every handle the program opens is held
// by one of these; nothing else calls CloseHandle, RegCloseKey, FreeLibrary,
// DestroyWindow or DeleteObject by hand.

#include <windows.h>

#include <utility>

namespace velamen {

// Traits: Handle type, Invalid() value, IsValid(h), Close(h).
template <typename Traits>
class UniqueHandle {
 public:
  using Handle = typename Traits::Handle;

  UniqueHandle() noexcept = default;
  explicit UniqueHandle(Handle h) noexcept : handle_(h) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { reset(); }

  Handle get() const noexcept { return handle_; }
  bool valid() const noexcept { return Traits::IsValid(handle_); }
  explicit operator bool() const noexcept { return valid(); }

  // Gives up ownership without closing.
  [[nodiscard]] Handle release() noexcept { return std::exchange(handle_, Traits::Invalid()); }

  // Closes the held handle and takes h. Keeps the caller's GetLastError(), so
  // code that resets and then reports an error reads the error it expects.
  void reset(Handle h = Traits::Invalid()) noexcept {
    if (handle_ == h) return;
    Handle old = std::exchange(handle_, h);
    if (Traits::IsValid(old)) {
      const DWORD error = ::GetLastError();
      Traits::Close(old);
      ::SetLastError(error);
    }
  }

  // For APIs that return a handle through an out parameter: closes what is
  // held and hands out the slot.
  Handle* put() noexcept {
    reset();
    return &handle_;
  }

 private:
  Handle handle_ = Traits::Invalid();
};

// Kernel object handles: both null and INVALID_HANDLE_VALUE mean "none", as the
// API family returns either depending on the function.
struct KernelHandleTraits {
  using Handle = HANDLE;
  static Handle Invalid() noexcept { return nullptr; }
  static bool IsValid(Handle h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(Handle h) noexcept { ::CloseHandle(h); }
};

struct FindHandleTraits {
  using Handle = HANDLE;
  static Handle Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static bool IsValid(Handle h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(Handle h) noexcept { ::FindClose(h); }
};

// Predefined roots (HKEY_LOCAL_MACHINE...) are never closed by their holder.
inline void CloseRegKey(HKEY h) noexcept {
  if (reinterpret_cast<ULONG_PTR>(h) < reinterpret_cast<ULONG_PTR>(HKEY_CLASSES_ROOT)) ::RegCloseKey(h);
}

// Handles for which null alone means "none".
template <typename H, auto CloseFn>
struct NullableHandleTraits {
  using Handle = H;
  static Handle Invalid() noexcept { return nullptr; }
  static bool IsValid(Handle h) noexcept { return h != nullptr; }
  static void Close(Handle h) noexcept { CloseFn(h); }
};

using RegKeyTraits = NullableHandleTraits<HKEY, &CloseRegKey>;
using ModuleTraits = NullableHandleTraits<HMODULE, &::FreeLibrary>;
using WindowTraits = NullableHandleTraits<HWND, &::DestroyWindow>;
template <typename GdiHandle>
using GdiObjectTraits = NullableHandleTraits<GdiHandle, &::DeleteObject>;
using MemoryDcTraits = NullableHandleTraits<HDC, &::DeleteDC>;
using IconTraits = NullableHandleTraits<HICON, &::DestroyIcon>;

using ScopedHandle = UniqueHandle<KernelHandleTraits>;
using ScopedFindHandle = UniqueHandle<FindHandleTraits>;
using ScopedHKey = UniqueHandle<RegKeyTraits>;
using ScopedModule = UniqueHandle<ModuleTraits>;
using ScopedWindow = UniqueHandle<WindowTraits>;
using ScopedBitmap = UniqueHandle<GdiObjectTraits<HBITMAP>>;
using ScopedFont = UniqueHandle<GdiObjectTraits<HFONT>>;
using ScopedBrush = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using ScopedPen = UniqueHandle<GdiObjectTraits<HPEN>>;
using ScopedRegion = UniqueHandle<GdiObjectTraits<HRGN>>;
using ScopedMemoryDc = UniqueHandle<MemoryDcTraits>;
using ScopedIcon = UniqueHandle<IconTraits>;

// Restores the previously selected object when the scope ends.
class ScopedSelectObject {
 public:
  ScopedSelectObject(HDC dc, HGDIOBJ object) noexcept : dc_(dc), old_(::SelectObject(dc, object)) {}
  ~ScopedSelectObject() {
    if (old_ != nullptr && old_ != HGDI_ERROR) ::SelectObject(dc_, old_);
  }
  ScopedSelectObject(const ScopedSelectObject&) = delete;
  ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// A window's DC from GetDC, released with ReleaseDC.
class ScopedGetDc {
 public:
  explicit ScopedGetDc(HWND window) noexcept : window_(window), dc_(::GetDC(window)) {}
  ~ScopedGetDc() {
    if (dc_ != nullptr) ::ReleaseDC(window_, dc_);
  }
  ScopedGetDc(const ScopedGetDc&) = delete;
  ScopedGetDc& operator=(const ScopedGetDc&) = delete;
  HDC get() const noexcept { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

}  // namespace velamen
