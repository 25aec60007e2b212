/*
 * Decides one browser's extension status from files on disk. A browser that needs no extension is
 * judged by Internet Explorer's file version alone. Any other browser is judged by the versions
 * read from each subfolder of its extension folder: manifest.json for extension folders, or
 * extensions\<add-on id>.xpi for a Firefox profile. The first version that is recent enough
 * decides.
 */
#include "antitrack/ExtensionStatusRule.h"

#include <cwchar>

#include "antitrack/BrowserLookup.h"
#include "antitrack/ExtensionVersion.h"
#include "common/FileVersion.h"
#include "common/VersionText.h"

namespace velamen {
namespace {

// Older Internet Explorers cannot be protected.
const wchar_t kFirstSupportedExplorer[] = L"8.0.0.0";

ExtensionStatus BrowserOnlyStatus(const BrowserDef& row, const BrowserInfo& info) {
  // Only Internet Explorer has a minimum browser version; every other browser that needs no
  // extension counts as ready.
  if (row.bit != kInternetExplorer) return kExtensionReady;
  if (!PathExists(info.executablePath)) return kExtensionUnknown;
  const std::wstring version = GetFileVersionText(info.executablePath.c_str());
  return CompareVersions(version.c_str(), kFirstSupportedExplorer, L">=") ? kExtensionReady
                                                                         : kExtensionUnsupported;
}

std::wstring TraceVersion(BrowserBit bit, const std::wstring& version) {
  wchar_t line[64];
  std::swprintf(line, std::size(line), L"browsertype:0x%016llx plugin ver:", static_cast<unsigned long long>(bit));
  return line + version + L",needver";
}

}  // namespace

ExtensionStatus DecideExtensionStatus(const BrowserDef& row, const BrowserInfo& info, const std::wstring& addonId,
                                      const TraceSink& trace) {
  if (row.kind == ExtensionKind::kNone || row.extensionFolder1.empty()) return BrowserOnlyStatus(row, info);

  std::vector<std::wstring> folders = ListSubfolders(row.extensionFolder1);
  // The second folder is tried only when the first yields no subfolder at all.
  if (folders.empty() && !row.extensionFolder2.empty()) folders = ListSubfolders(row.extensionFolder2);
  const std::wstring fileName =
      row.kind == ExtensionKind::kExtensionFolder ? L"manifest.json" : L"extensions\\" + addonId + L".xpi";

  ExtensionStatus status = kExtensionUnknown;
  for (const std::wstring& folder : folders) {
    const std::wstring candidate = folder + L"\\" + fileName;
    if (!PathExists(candidate)) continue;
    const std::wstring version = ReadExtensionVersion(row.kind, candidate);
    if (version.empty()) continue;
    if (trace) trace(TraceVersion(row.bit, version));
    // Example: subfolders holding 1.2 and then 1.5, against a required 1.4, give Outdated after
    // the first and Ready at the second. When versions are found but all are too low, the result
    // is Outdated; when none is found, it is Unknown.
    if (CompareVersions(version.c_str(), row.requiredVersion.c_str(), L">=")) return kExtensionReady;
    status = kExtensionOutdated;
  }
  return status;
}

}  // namespace velamen
