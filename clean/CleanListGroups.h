#pragma once
// Where the trace-cleaning page lists an item once its scan has ended: as
// every scan list groups it (examine/ScanGroups.h), except that a safe item
// that found nothing to say (a category found empty) is not listed at all.

#include <optional>

#include "examine/ScanGroups.h"

namespace velamen {

class IExamineItem;

std::optional<RowPlace> CleanListPlaceOf(const IExamineItem& item);

}  // namespace velamen
