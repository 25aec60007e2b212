/*
 * Runs three independent checks on the built suite image. The tray's plug-in host loads the
 * file-privacy plug-in only once it is registered. The driver-control library's close export
 * removes a driver service. No two suite libraries ask for overlapping load addresses;
 * PreferredRangeOf reads each library's PE headers from disk, and every pair of ranges is
 * compared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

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
  // The request travels as COPYDATASTRUCT: signature, byte size and a pointer to it; the same data
  // is sent before and after registering.
  const COPYDATASTRUCT data = {tray::kLoadPluginSignature, sizeof(request), &request};
  tray::PluginHost host(image);
  EXPECT_EQ(tray::kPluginNotRegistered, host.HandleRequest(data));

  RegKey key;
  // Registering means a start type of 1 and an image path relative to the folder the host was
  // given.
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
  // Called first with no service present, it must still succeed.
  EXPECT_NE(0, close()) << "nothing to close is no failure";

  const ScopedServiceHandle manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  ASSERT_TRUE(manager);
  const std::wstring driver = test::SuiteImageFolder() + L"\\sentinel\\Qorcindral.sys";
  // A demand-start kernel driver service under the library's service name, pointing at the image's
  // driver; SC_MANAGER_ALL_ACCESS needs administrator rights.
  ScopedServiceHandle service(::CreateServiceW(manager.get(), cindral::kDriverServiceName,
                                               cindral::kDriverServiceName, SERVICE_ALL_ACCESS,
                                               SERVICE_KERNEL_DRIVER, SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE,
                                               driver.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(service) << ::GetLastError();
  // The handle is closed first, since a service marked for deletion is removed only after every
  // open handle to it is closed.
  service.reset();

  EXPECT_NE(0, close());
  const ScopedServiceHandle gone(::OpenServiceW(manager.get(), cindral::kDriverServiceName, SERVICE_QUERY_STATUS));
  EXPECT_FALSE(gone);
  // Deletes a service left behind, so a later run can create it again.
  if (gone) ::DeleteService(gone.get());
}

struct PreferredRange {
  std::wstring name;
  ULONGLONG base = 0;
  ULONGLONG size = 0;
};

// The load address and size a library's PE header asks for; size 0 when the
// file is no PE image of this build's machine.
PreferredRange PreferredRangeOf(const std::filesystem::path& file) {
  // The name is set first; base and size stay 0 on any read or header failure.
  PreferredRange range{file.filename().wstring()};
  std::ifstream in(file, std::ios::binary);
  IMAGE_DOS_HEADER dos{};
  IMAGE_NT_HEADERS nt{};
  // Checked in order: a short file, a wrong signature, or an optional header of the other bitness
  // (such as a 32-bit image in a 64-bit build) leaves size 0.
  if (!in.read(reinterpret_cast<char*>(&dos), sizeof dos) || dos.e_magic != IMAGE_DOS_SIGNATURE ||
      !in.seekg(dos.e_lfanew) || !in.read(reinterpret_cast<char*>(&nt), sizeof nt) ||
      nt.Signature != IMAGE_NT_SIGNATURE || nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC) {
    return range;
  }
  range.base = nt.OptionalHeader.ImageBase;
  range.size = nt.OptionalHeader.SizeOfImage;
  return range;
}

// The program loads most suite libraries at start; one that cannot have the
// address it asks for is relocated, which costs start time and private pages.
TEST(SuiteBinariesTest, NoTwoSuiteLibrariesAskForOverlappingAddresses) {
  std::vector<PreferredRange> libraries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(test::SuiteImageFolder())) {
    const std::wstring extension = entry.path().extension().wstring();
    if (extension != L".dll" && extension != L".nmx") continue;
    const PreferredRange range = PreferredRangeOf(entry.path());
    if (range.size == 0) continue;  // a placeholder, or no image of this machine
    libraries.push_back(range);
  }
  // More than eight libraries must be found, so a wrong or empty image folder cannot pass
  // vacuously.
  EXPECT_GT(libraries.size(), 8u);
  for (size_t i = 0; i < libraries.size(); ++i) {
    for (size_t j = i + 1; j < libraries.size(); ++j) {
      const PreferredRange& a = libraries[i];
      const PreferredRange& b = libraries[j];
      // Ranges are half-open, so one library may start exactly where another ends: base 0x10000000
      // with size 0x50000 and base 0x10050000 do not overlap.
      EXPECT_TRUE(a.base + a.size <= b.base || b.base + b.size <= a.base)
          << std::string(a.name.begin(), a.name.end()) << " and " << std::string(b.name.begin(), b.name.end());
    }
  }
}

}  // namespace
}  // namespace velamen
