#pragma once
// The list behind every examination. It owns its items: an item that is not
// taken (a duplicate id) is freed at once rather than left to the caller.

#include <memory>
#include <vector>

#include "examine/Examine.h"

namespace velamen {

class CExamines : public IExamine {
 public:
  CExamines() = default;
  CExamines(const CExamines&) = delete;
  CExamines& operator=(const CExamines&) = delete;

  int GetItemCount() const override { return static_cast<int>(items_.size()); }
  IExamineItem* GetItem(int index) const override;

  // Appends the item unless it is null or an item with its id is listed
  // already. True when appended. Items are added while the examination is
  // built, never during a run.
  bool AddItem(std::unique_ptr<IExamineItem> item);

 private:
  std::vector<std::unique_ptr<IExamineItem>> items_;
};

}  // namespace velamen
