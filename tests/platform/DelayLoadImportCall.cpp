#include "tests/platform/DelayLoadImportCall.h"

// Declared here rather than taken from <bcrypt.h>, which declares the entry
// without dllimport: the call must go through the import pointer alone.
extern "C" __declspec(dllimport) long __stdcall BCryptGenRandom(void* algorithm, unsigned char* buffer,
                                                               unsigned long size, unsigned long flags);

namespace velamen {
namespace {

constexpr unsigned long kUseSystemPreferredGenerator = 2;

}  // namespace

long SystemRandomThroughImportPointer(unsigned char* bytes, unsigned long size) {
  return BCryptGenRandom(nullptr, bytes, size, kUseSystemPreferredGenerator);
}

}  // namespace velamen
