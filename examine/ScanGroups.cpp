/*
 * Maps a scanned item's risk and level to its list group and risk flag, and a group id to the
 * group's title.
 */
#include "examine/ScanGroups.h"

namespace velamen {
namespace {

constexpr int kOptionalLevel = 1;
constexpr int kImportantLevel = 2;

}  // namespace

std::optional<RowPlace> PlaceScannedItem(int risk, int level) {
  // Zero risk is safe at any level; otherwise only levels 2 and 1 place the item, so risk 4 at
  // level 3 yields nothing.
  if (risk == 0) return RowPlace{kSafeGroup, false};
  if (level == kImportantLevel) return RowPlace{kFixGroup, true};
  if (level == kOptionalLevel) return RowPlace{kOptionalGroup, true};
  return std::nullopt;
}

const wchar_t* ScanGroupTitle(LONG group) {
  switch (group) {
    case kSafeGroup:
      return kSafeGroupTitle;
    case kFixGroup:
      return kFixGroupTitle;
    case kOptionalGroup:
      return kOptionalGroupTitle;
    default:
      return nullptr;
  }
}

}  // namespace velamen
