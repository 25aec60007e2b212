#pragma once
// Where the built suite image lies, as the test runner tells it through the
// VELAMEN_IMAGE environment variable (a Windows path).

#include <string>

namespace velamen::test {

// The suite folder of the image; empty when the runner did not say.
std::wstring SuiteImageFolder();

}  // namespace velamen::test
