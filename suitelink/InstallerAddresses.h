#pragma once
// Where the suite's installers are downloaded from: a deployment setting, kept
// here and nowhere else.

namespace velamen {

inline constexpr wchar_t kStableInstallerAddress[] = L"http://down.qorsafe.com/setup.exe";
inline constexpr wchar_t kBetaInstallerAddress[] = L"http://down.qorsafe.com/setupbeta.exe";

}  // namespace velamen
