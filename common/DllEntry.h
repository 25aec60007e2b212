#pragma once
// A typed entry point of a dynamically loaded library. Each library's binding
// keeps one table of these, resolved once after loading; an entry the library
// lacks stays empty, and callers answer their default through CallOr.

#include <windows.h>

#include <utility>

namespace velamen {

// An export named by number only.
struct DllOrdinal {
  WORD value;
};

template <typename Fn>
class DllEntry {
 public:
  DllEntry() = default;
  DllEntry(HMODULE module, const char* name) noexcept : fn_(Resolve(module, name)) {}
  DllEntry(HMODULE module, DllOrdinal ordinal) noexcept : fn_(Resolve(module, MAKEINTRESOURCEA(ordinal.value))) {}

  explicit operator bool() const noexcept { return fn_ != nullptr; }
  Fn get() const noexcept { return fn_; }

  // Only on a bound entry.
  template <typename... Args>
  decltype(auto) operator()(Args&&... args) const {
    return fn_(std::forward<Args>(args)...);
  }

  // The entry's answer, or `fallback` when the library lacks it.
  template <typename R, typename... Args>
  R CallOr(R fallback, Args&&... args) const {
    return fn_ != nullptr ? static_cast<R>(fn_(std::forward<Args>(args)...)) : fallback;
  }

 private:
  static Fn Resolve(HMODULE module, const char* name) noexcept {
    return module != nullptr ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)))
                             : nullptr;
  }

  Fn fn_ = nullptr;
};

}  // namespace velamen
