#pragma once
// An examination: an ordered list of examination items.

#include "examine/ExamineItem.h"

namespace velamen {

class IExamine {
 public:
  virtual int GetItemCount() const = 0;
  // Null when index is out of range.
  virtual IExamineItem* GetItem(int index) const = 0;
  virtual ~IExamine() = default;
};

}  // namespace velamen
