#include <gtest/gtest.h>

#include "common/RegKey.h"
#include "common/UniqueHandle.h"
#include "suite/cindral/CindralContract.h"
#include "suite/reririd/PluginHost.h"
#include "tests/suite/ImageModule.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/SuiteImage.h"

namespace velamen {
namespace {

using ScopedServiceHandle = UniqueHandle<NullableHandleTraits<SC_HANDLE, &::CloseServiceHandle>>;

TEST(TrayPluginTest, TheTrayLoadsTheFilePrivacyPluginOnceRegistered) {
  test::ScratchRegistry registry;
  ASSERT_TRUE(registry.ok());
  const std::wstring image = test::SuiteImageFolder();
  ASSERT_FALSE(image.empty());
  tray::LoadPluginRequest request = tray::MakeLoadPluginRequest(L"FilePrivacy");
  const COPYDATASTRUCT data = {tray::kLoadPluginSignature, sizeof(request), &request};
  tray::PluginHost host(image);
  EXPECT_EQ(tray::kPluginNotRegistered, host.HandleRequest(data));

  RegKey key;
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\QorSafe\\nmx\\FilePrivacy", KEY_ALL_ACCESS));
  ASSERT_EQ(ERROR_SUCCESS, key.WriteDword(tray::kPluginStartTypeValue, 1));
  ASSERT_EQ(ERROR_SUCCESS, key.WriteString(tray::kPluginImagePathValue, L"sentinel\\FilePrivacy.nmx"));
  EXPECT_EQ(tray::kPluginLoaded, host.HandleRequest(data));
}

// The service lives in the machine's service manager, outside any scratch
// registry; the test removes what it made.
TEST(DriverControlTest, OneKeyCloseRemovesTheDriverService) {
  const ScopedModule library = test::LoadImageModule(L"sentinel\\cindral.dll");
  ASSERT_TRUE(library);
  const auto close = test::ExportByName<cindral::OneKeyCloseFn>(library.get(), cindral::kOneKeyCloseExport);
  ASSERT_NE(nullptr, close);
  EXPECT_NE(0, close()) << "nothing to close is no failure";

  const ScopedServiceHandle manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  ASSERT_TRUE(manager);
  const std::wstring driver = test::SuiteImageFolder() + L"\\sentinel\\Qorcindral.sys";
  ScopedServiceHandle service(::CreateServiceW(manager.get(), cindral::kDriverServiceName,
                                               cindral::kDriverServiceName, SERVICE_ALL_ACCESS,
                                               SERVICE_KERNEL_DRIVER, SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE,
                                               driver.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(service) << ::GetLastError();
  service.reset();

  EXPECT_NE(0, close());
  const ScopedServiceHandle gone(::OpenServiceW(manager.get(), cindral::kDriverServiceName, SERVICE_QUERY_STATUS));
  EXPECT_FALSE(gone);
  if (gone) ::DeleteService(gone.get());
}

}  // namespace
}  // namespace velamen
