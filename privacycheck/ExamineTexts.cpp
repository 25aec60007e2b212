/*
 * Builds the privacy-check page's header texts by filling skin format strings with counts or a
 * name. For example, 3 rows with 2 risks fill the result description with {3, 2}.
 */
#include "privacycheck/ExamineTexts.h"

#include "ui/SkinFormat.h"

namespace velamen {

// Any risk, even 1, picks the result title and icon. Zero or fewer picks the no-result texts,
// whose description takes no values.
ResultHeader MakeResultHeader(int rows, int risky, const SkinStringLookup& strings) {
  if (risky > 0) {
    return {kResultTitleKey, FormatSkinText(strings(kResultDescriptionKey), {rows, risky}), kResultIcon};
  }
  return {kNoResultTitleKey, strings(kNoResultDescriptionKey), kNoResultIcon};
}

std::wstring ScanningDescription(const std::wstring& itemName, const SkinStringLookup& strings) {
  return FormatSkinText(strings(kScanningDescriptionKey), {itemName});
}

std::wstring FixingDescription(int risky, int checkedRisky, const SkinStringLookup& strings) {
  return FormatSkinText(strings(kFixingDescriptionKey), {risky, checkedRisky});
}

std::wstring FixDoneDescription(int riskyAtStart, int nowSafe, const SkinStringLookup& strings) {
  return FormatSkinText(strings(kFixDoneDescriptionKey), {riskyAtStart, nowSafe});
}

// Writes the number as given, with no range check; 42 gives "42%".
std::wstring PercentText(long long percent) { return std::to_wstring(percent) + L"%"; }

}  // namespace velamen
