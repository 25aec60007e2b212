#include "common/SuiteFolder.h"

#include <gtest/gtest.h>

#include <string>

#include "common/CaseInsensitive.h"
#include "tests/support/SuiteImage.h"

namespace velamen {
namespace {

// The test program lies in build\<arch>\tests\, beside the image folder
// build\<arch>\image\: its suite folder is the image folder's parent.
TEST(GetSuiteFolder, IsTheParentOfTheProgramsFolder) {
  const std::wstring image = test::SuiteImageFolder();
  ASSERT_FALSE(image.empty());
  const std::wstring expected = image.substr(0, image.find_last_of(L'\\'));

  const std::wstring suite = GetSuiteFolder();
  EXPECT_TRUE(EqualsIgnoringCase(expected, suite)) << "expected " << expected << ", got " << suite;
  EXPECT_EQ(suite, GetSuiteFolder());
}

}  // namespace
}  // namespace velamen
