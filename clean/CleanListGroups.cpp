/*
 * A risk-0 item without a result gets no place; any other goes where PlaceScannedItem puts it.
 */
#include "clean/CleanListGroups.h"

#include "examine/ExamineItem.h"

namespace velamen {

std::optional<RowPlace> CleanListPlaceOf(const IExamineItem& item) {
  if (item.GetRisk() == 0 && !item.HasResult()) return std::nullopt;
  return PlaceScannedItem(item.GetRisk(), item.GetLevel());
}

}  // namespace velamen
