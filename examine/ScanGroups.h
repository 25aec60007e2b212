#pragma once
// Where a page's scan list puts an examined item: safe items together, the
// risks worth fixing at once apart from the traces a user may choose to
// clean. The item's level, not the size of its risk, decides. Both the
// privacy check and the trace-cleaning page group their lists so.

#include <windows.h>

#include <optional>

namespace velamen {

inline constexpr LONG kSafeGroup = 0;
inline constexpr LONG kFixGroup = 1;
inline constexpr LONG kOptionalGroup = 2;

inline constexpr wchar_t kSafeGroupTitle[] = L"安全的项目";
inline constexpr wchar_t kFixGroupTitle[] = L"建议一键修复的隐私风险";
inline constexpr wchar_t kOptionalGroupTitle[] = L"可选择清理的隐私痕迹";

struct RowPlace {
  LONG group;
  // Risky rows may be chosen for a fix and count as risks found.
  bool risky;
};

// Nothing for a risky item of a level the page does not list.
std::optional<RowPlace> PlaceScannedItem(int risk, int level);

// The title of a group id; null for an id the page does not use.
const wchar_t* ScanGroupTitle(LONG group);

}  // namespace velamen
