#pragma once
// Browsers as the anti-tracking settings name them, and what discovery
// learns about one of them.

#include <cstdint>
#include <map>
#include <string>

namespace velamen {

// Exactly one bit set; only the low eight are used. A mask of them names a
// set of browsers, kAllBrowsers every one.
using BrowserBit = std::uint64_t;

inline constexpr BrowserBit kChrome = 1;
inline constexpr BrowserBit kOpera = 2;
inline constexpr BrowserBit kYandex = 4;
inline constexpr BrowserBit kFirefox = 8;
inline constexpr BrowserBit kEdge = 16;
inline constexpr BrowserBit kInternetExplorer = 32;
inline constexpr BrowserBit kBrisvane = 64;
inline constexpr BrowserBit kCorvalis = 128;
inline constexpr BrowserBit kAllBrowsers = 255;

enum ExtensionStatus : std::int32_t {
  kExtensionUnknown = 0,      // browser not found, or no extension version found
  kExtensionOutdated = 1,     // every version found is below the required one
  kExtensionReady = 2,        // a recent enough extension, or none needed
  kExtensionUnsupported = 3,  // a browser too old to protect
};

struct BrowserInfo {
  bool found = false;
  ExtensionStatus status = kExtensionUnknown;
  bool enabled = false;
  std::wstring executablePath;
  std::wstring folder;
};

using BrowserStateMap = std::map<BrowserBit, BrowserInfo>;

}  // namespace velamen
