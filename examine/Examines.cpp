/*
 * Keeps an examination's items in the order they were added, bounds-checks lookups by index and
 * refuses null items and repeated ids.
 */
#include "examine/Examines.h"

#include <algorithm>

namespace velamen {

IExamineItem* CExamines::GetItem(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) return nullptr;
  return items_[static_cast<size_t>(index)].get();
}

bool CExamines::AddItem(std::unique_ptr<IExamineItem> item) {
  if (!item) return false;
  const int id = item->GetId();
  // A linear scan over the listed ids on each add.
  if (std::ranges::any_of(items_, [id](const auto& listed) { return listed->GetId() == id; })) return false;
  items_.push_back(std::move(item));
  return true;
}

}  // namespace velamen
