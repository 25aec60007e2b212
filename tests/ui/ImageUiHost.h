#pragma once
// The suite image's UI host and the program's resources, bound to a test
// process as the program binds them at its start.

#include <gtest/gtest.h>

#include <string>

#include "common/ComPtr.h"
#include "tests/support/SuiteImage.h"
#include "tests/ui/ImageTrustSources.h"
#include "ui/ResourceManager.h"
#include "ui/UiHost.h"
#include "ui/UiRoot.h"

namespace velamen::test {

// Binds the host and the resources, and answers the host's automation.
inline ::testing::AssertionResult BindImageUiHost(ComPtr<ISkinAutomation>* automation) {
  const std::wstring image = SuiteImageFolder();
  if (image.empty()) return ::testing::AssertionFailure() << "VELAMEN_IMAGE is not set";
  // Kept for the process: the host's libraries stay loaded until exit.
  static ImageTrustSources* sources = new ImageTrustSources(image);
  if (!LoadUiHost(image, *sources)) return ::testing::AssertionFailure() << "the image's UI host cannot be bound";
  if (!MainResMgr().Init(LoadedUiRoot().Get(), image, *sources)) {
    return ::testing::AssertionFailure() << "the image's resources cannot be read";
  }
  if (FAILED(ProcessUiRoot()->QueryInterface(IID_ISkinAutomation, automation->PutVoid()))) {
    return ::testing::AssertionFailure() << "the UI host offers no automation";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace velamen::test
