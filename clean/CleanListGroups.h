#pragma once
// Where the trace-cleaning page lists an item once its scan has ended.

#include <windows.h>

#include <optional>

namespace velamen {

class IExamineItem;

inline constexpr LONG kSafeGroupId = 0;
inline constexpr LONG kRecommendedGroupId = 1;
inline constexpr LONG kOptionalGroupId = 2;

struct ScanGroupPlace {
  LONG groupId;
  const wchar_t* groupTitle;
  // The group's flag: set for the risk groups, which open expanded.
  bool groupFlag;
  // The row's flag: set for a risky item, whose row can be ticked for a fix.
  bool rowFlag;
};

// Safe items that found something go among the safe items; a category found
// empty is not listed at all. Risky items go by their level: important ones
// are recommended for the one-click fix, optional ones may be chosen. An item
// of any other level is not listed.
std::optional<ScanGroupPlace> CleanListPlaceOf(const IExamineItem& item);

}  // namespace velamen
