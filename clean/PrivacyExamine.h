#pragma once
// The examination of the file and browser traces: web pictures, temporary
// files, web videos, file access records and browser privacy, in that order.
// It owns the file-trace examiner its first four items share.

#include <memory>

#include "clean/CleanPrivacyExamine.h"
#include "clean/UrlHistory.h"
#include "examine/Examines.h"

namespace velamen {

class CPrivacyExamine final : public CExamines {
 public:
  // Null history: the system's URL history service.
  explicit CPrivacyExamine(FileTraceEnvironment fileTraces = SystemFileTraceEnvironment(),
                           std::unique_ptr<IUrlHistory> history = nullptr);

 private:
  // The items keep its address; they never reach it once the examination goes.
  CCleanPrivacyExamine fileTraces_;
};

}  // namespace velamen
