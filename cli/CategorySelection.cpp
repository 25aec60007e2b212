/*
 * Maps typed names to category ids. Each name is matched against a key, ignoring case, or against
 * the decimal id, and its flag is set; the ids are then collected in category list order.
 */
#include "cli/CategorySelection.h"

#include <algorithm>

#include "common/CaseInsensitive.h"

namespace velamen {
namespace {

bool Names(const std::wstring& typed, const CategoryInfo& category) {
  // An empty key never matches, so a category without a key can be named only by its number.
  if (!category.key.empty() && EqualsIgnoringCase(typed, category.key)) return true;
  return typed == std::to_wstring(category.id);
}

}  // namespace

CategorySelection SelectCategories(const std::vector<std::wstring>& typed, const std::vector<CategoryInfo>& categories) {
  CategorySelection selection;
  std::vector<bool> chosen(categories.size(), false);
  if (typed.empty()) {
    for (size_t index = 0; index < categories.size(); ++index) chosen[index] = categories[index].defaultChecked;
  }
  for (const std::wstring& name : typed) {
    const auto found = std::find_if(categories.begin(), categories.end(),
                                    [&](const CategoryInfo& category) { return Names(name, category); });
    // The first unknown name ends the selection with no ids at all.
    if (found == categories.end()) {
      selection.unknown = name;
      return selection;
    }
    // Naming a category twice sets the same flag again, so each id appears once.
    chosen[static_cast<size_t>(found - categories.begin())] = true;
  }
  // The order follows the category list, not the typed order: typing "5 2" yields 2 and then 5.
  for (size_t index = 0; index < categories.size(); ++index) {
    if (chosen[index]) selection.ids.push_back(categories[index].id);
  }
  return selection;
}

}  // namespace velamen
