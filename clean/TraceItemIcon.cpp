/*
 * Picks a row icon in three steps: the skin image, then the suite's cached file, then the theme's
 * file. Only the first two are tested, through the injected predicates.
 */
#include "clean/TraceItemIcon.h"

namespace velamen {

TraceItemIcon ChooseTraceItemIcon(const std::wstring& iconKey, const std::wstring& softId,
                                  const std::wstring& suiteFolder,
                                  const std::function<bool(const std::wstring&)>& skinHasImage,
                                  const std::function<bool(const std::wstring&)>& fileExists) {
  if (!iconKey.empty() && skinHasImage(iconKey)) return {TraceItemIcon::Source::kSkinImage, iconKey};
  if (softId.empty()) return {};
  // For softId "abc" and folder "D:\S" this is "D:\S\Sweeper\IconCache\abc.png".
  std::wstring cached = suiteFolder + L"\\Sweeper\\IconCache\\" + softId + L".png";
  if (fileExists(cached)) return {TraceItemIcon::Source::kFile, std::move(cached)};
  return {TraceItemIcon::Source::kFile,
          suiteFolder + L"\\Config\\newui\\themes\\default\\SoftIcon\\SoftIcon\\" + softId + L".png"};
}

}  // namespace velamen
