// Switches one intrusion protection from a process of its own, as another
// program of the suite would, and announces it to the desktop:
//   guard_switch_host <scratch registry root> <suite image> <kind> <0|1>
// The scratch root is a test's (tests/support/ScratchRegistry.h), so both
// processes see the same protection states; the libraries are the suite
// image's. Ends with 0 when the switch succeeded.
#include <windows.h>

#include <string>

#include "common/RegKey.h"
#include "guard/ProtectionAnnouncement.h"
#include "guard/ProtectionStateService.h"

namespace {

constexpr int kUsage = 2;
constexpr int kNoRegistry = 3;
constexpr int kSwitchFailed = 1;

class NoRestart final : public velamen::WindowsRestart {
 public:
  void Restart() override {}
};

bool OverrideHive(HKEY hive, const std::wstring& scratch, velamen::RegKey& key) {
  return key.Open(HKEY_CURRENT_USER, scratch, KEY_ALL_ACCESS) == ERROR_SUCCESS &&
         ::RegOverridePredefKey(hive, key.Get()) == ERROR_SUCCESS;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 5) return kUsage;
  const std::wstring root = argv[1];
  velamen::RegKey machine, user;
  if (!OverrideHive(HKEY_LOCAL_MACHINE, root + L"\\HKLM", machine) ||
      !OverrideHive(HKEY_CURRENT_USER, root + L"\\HKCU", user)) {
    return kNoRegistry;
  }
  NoRestart noRestart;
  velamen::ProtectionStateEnvironment environment;
  environment.programFolder = std::wstring(argv[2]) + L"\\sentinel";
  const auto load = [](const std::wstring& path) {
    return velamen::ScopedModule(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  };
  environment.loadCheckedLibrary = load;
  environment.loadTrustedLibrary = load;
  environment.ask = [](const wchar_t*, const wchar_t*, UINT) { return IDCANCEL; };
  environment.announce = &velamen::AnnounceProtectionChange;
  environment.restart = &noRestart;
  velamen::ProtectionStateService service(std::move(environment));
  const int result = service.Switch(_wtoi(argv[3]), _wtoi(argv[4]) != 0);
  ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  return result != 0 ? 0 : kSwitchFailed;
}
