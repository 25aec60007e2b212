#pragma once
// Where the row of a trace-clean category takes its icon from: the skin's
// image for the item's icon key; failing that, the icon the suite cached
// for the program the traces belong to; failing that, the theme's icon for
// that program.

#include <functional>
#include <string>

namespace velamen {

struct TraceItemIcon {
  enum class Source { kNone, kSkinImage, kFile };
  Source source = Source::kNone;
  std::wstring value;  // the image key, or the file's path
};

// `skinHasImage` answers whether the skin holds an image of that key,
// `fileExists` whether a file exists. Without a skin image and without a
// soft id there is no icon. The theme's file is named without checking
// that it exists.
TraceItemIcon ChooseTraceItemIcon(const std::wstring& iconKey, const std::wstring& softId,
                                  const std::wstring& suiteFolder,
                                  const std::function<bool(const std::wstring&)>& skinHasImage,
                                  const std::function<bool(const std::wstring&)>& fileExists);

}  // namespace velamen
