#include "privacycheck/ExamineTexts.h"

namespace velamen {

std::wstring FormatSkinText(const std::wstring& format, const std::vector<FormatArgument>& arguments) {
  size_t next = 0;
  std::wstring out;
  out.reserve(format.size());
  for (size_t i = 0; i < format.size(); ++i) {
    const wchar_t c = format[i];
    const wchar_t conversion = i + 1 < format.size() ? format[i + 1] : L'\0';
    if (c != L'%' || (conversion != L'%' && conversion != L'd' && conversion != L's')) {
      out += c;
      continue;
    }
    if (conversion == L'%') {
      out += L'%';
    } else if (next >= arguments.size()) {
      out += c;
      out += conversion;
    } else {
      // Arguments go by position, as printf takes them: one of the other
      // kind is used up and its conversion shown as it stands.
      const FormatArgument& argument = arguments[next++];
      if (conversion == L'd' && std::holds_alternative<long long>(argument)) {
        out += std::to_wstring(std::get<long long>(argument));
      } else if (conversion == L's' && std::holds_alternative<std::wstring>(argument)) {
        out += std::get<std::wstring>(argument);
      } else {
        out += c;
        out += conversion;
      }
    }
    ++i;
  }
  return out;
}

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

std::wstring PercentText(long long percent) { return std::to_wstring(percent) + L"%"; }

}  // namespace velamen
