// Libraries the image loads on first use: linked through delayed imports, a
// library stays out of the process until an entry is called, and an entry
// reached only through its import pointer still loads it.

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/platform/DelayLoadImportCall.h"

namespace velamen {
namespace {

TEST(DelayLoad, TheLibraryLoadsOnTheFirstCallThroughTheImportPointer) {
  ASSERT_EQ(nullptr, ::GetModuleHandleW(L"bcrypt.dll")) << "loaded before any call";
  unsigned char bytes[16] = {};
  EXPECT_EQ(0, SystemRandomThroughImportPointer(bytes, sizeof bytes));
  EXPECT_NE(nullptr, ::GetModuleHandleW(L"bcrypt.dll"));
  unsigned char zeros[16] = {};
  EXPECT_NE(0, memcmp(bytes, zeros, sizeof bytes)) << "no random bytes were written";
}

}  // namespace
}  // namespace velamen
