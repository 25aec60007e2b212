#pragma once
// COM for the calling thread for the lifetime of the object: joins the
// thread's apartment or makes a single-threaded one, and leaves it again
// only when it was joined here.

#include <objbase.h>

namespace velamen {

class ComApartment {
 public:
  ComApartment() noexcept : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) ::CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT result_;
};

}  // namespace velamen
