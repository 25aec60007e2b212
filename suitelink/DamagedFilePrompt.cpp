/*
 * Builds and shows the prompt for a damaged suite file, then ends the process. When the user
 * accepts, ChooseInstallerAddress picks the stable or beta installer, asking
 * QueryInstalledSuiteIsBeta only when the built-in stable address is in play. That query reads the
 * registered install folder, loads its version library through the trust decision and calls its
 * IsBetaVersion export.
 */
#include "suitelink/DamagedFilePrompt.h"

#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <cwchar>

#include "suitelink/InstallerAddresses.h"
#include "suitelink/SuitePaths.h"
#include "suitelink/TrustedLoading.h"
#include "common/RegKey.h"
#include "common/UniqueHandle.h"
#include "common/DllEntry.h"

namespace velamen {
namespace {

constexpr size_t kMessageChars = 2048;
constexpr int kAddressChars = 200;
constexpr DWORD kMaxAppPathBytes = 2048;

}  // namespace

std::wstring BuildDamagedFileMessage(const std::wstring& path, const std::wstring& productName) {
  std::wstring message = L"发现" + productName + L"的文件已被破坏，不是原版文件。\n请重新安装" + productName +
                         L"并进行木马扫描。\n\n被破坏的文件：" + path + L"\n\n是否立即下载最新版？  ";
  // Cuts to 2047 characters (kMessageChars - 1); since the path comes before the question, a very
  // long path cuts off the question too.
  if (message.size() > kMessageChars - 1) message.resize(kMessageChars - 1);
  return message;
}

std::wstring ChooseInstallerAddress(const std::wstring& stableAddress,
                                    const std::function<std::optional<int>()>& isBetaVersion) {
  // _wcsnicmp stops at the terminator; some StrCmpNIW implementations read
  // all kAddressChars characters.
  if (_wcsnicmp(stableAddress.c_str(), kStableInstallerAddress, kAddressChars) != 0) return stableAddress;
  // Only reached for the built-in address, so the library is loaded only then; no answer, or any
  // non-zero answer, selects the beta installer.
  const std::optional<int> beta = isBetaVersion();
  return beta && *beta == 0 ? kStableInstallerAddress : kBetaInstallerAddress;
}

std::optional<int> QueryInstalledSuiteIsBeta(TrustSources& sources) {
  RegKey key;
  DWORD type = 0;
  DWORD bytes = 0;
  std::wstring folder;
  // A value larger than kMaxAppPathBytes is refused from its reported size before it is read.
  if (key.Open(HKEY_LOCAL_MACHINE, kSuiteAppPathsKey, KEY_QUERY_VALUE) != ERROR_SUCCESS ||
      key.QueryValueInfo(kSuiteAppPathsValue, &type, &bytes) != ERROR_SUCCESS || bytes > kMaxAppPathBytes ||
      key.ReadString(kSuiteAppPathsValue, &folder) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  wchar_t library[MAX_PATH] = {};
  // PathCombineW writes into a MAX_PATH buffer, so longer folders are refused first.
  if (folder.size() >= MAX_PATH || !::PathCombineW(library, folder.c_str(), kVersionLibraryName) ||
      !::PathFileExistsW(library)) {
    return std::nullopt;
  }
  const ScopedModule module = TrustedLoadLibrary(library, sources);
  if (!module) return std::nullopt;
  using IsBetaVersionFn = int (*)();
  const DllEntry<IsBetaVersionFn> isBeta(module.get(), "IsBetaVersion");
  if (!isBeta) return std::nullopt;
  return isBeta();
}

void ShowDamagedFilePrompt(const std::wstring& path, const std::wstring& productName) {
  const std::wstring message = BuildDamagedFileMessage(path, productName);
  if (::MessageBoxW(::GetActiveWindow(), message.c_str(), productName.c_str(), MB_YESNO | MB_ICONERROR) == IDYES) {
    const std::wstring address =
        ChooseInstallerAddress(kStableInstallerAddress, [] { return QueryInstalledSuiteIsBeta(SuiteTrustSources()); });
    ::ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOW);
  }
  ::ExitProcess(0);
}

}  // namespace velamen
