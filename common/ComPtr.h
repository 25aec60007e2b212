#pragma once
// Reference-counted holder for COM and COM-style interface pointers: one
// AddRef per copy, one Release per holder.

#include <unknwn.h>

#include <utility>

namespace velamen {

template <typename T>
class ComPtr {
 public:
  ComPtr() noexcept = default;
  ComPtr(std::nullptr_t) noexcept {}
  // Takes a new reference to p (AddRef); use Attach for a reference already owned.
  explicit ComPtr(T* p) noexcept : ptr_(p) {
    if (ptr_) ptr_->AddRef();
  }
  ComPtr(const ComPtr& other) noexcept : ComPtr(other.ptr_) {}
  ComPtr(ComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  static ComPtr Attach(T* p) noexcept {
    ComPtr result;
    result.ptr_ = p;
    return result;
  }
  [[nodiscard]] T* Detach() noexcept { return std::exchange(ptr_, nullptr); }

  void Reset() noexcept {
    if (T* p = std::exchange(ptr_, nullptr)) p->Release();
  }

  T* Get() const noexcept { return ptr_; }
  T* operator->() const noexcept { return ptr_; }
  explicit operator bool() const noexcept { return ptr_ != nullptr; }

  // Out parameter for factories (CoCreateInstance, QueryInterface...).
  T** Put() noexcept {
    Reset();
    return &ptr_;
  }
  void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

 private:
  T* ptr_ = nullptr;
};

}  // namespace velamen
