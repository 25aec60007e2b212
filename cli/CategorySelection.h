#pragma once
// Which trace-cleaning categories a preview or clean takes: those named on
// the command line by number or by key, or, when none is named, those
// checked by default.

#include <optional>
#include <string>
#include <vector>

#include "cli/CliReport.h"

namespace velamen {

struct CategorySelection {
  std::vector<int> ids;     // in list order, each once
  std::wstring unknown;     // the first name that is no category
};

// Keys compare without case; numbers must match an id exactly.
CategorySelection SelectCategories(const std::vector<std::wstring>& typed, const std::vector<CategoryInfo>& categories);

}  // namespace velamen
