#pragma once
// Anchors of folder expressions as this machine and this user have them.

#include "suite/scourer/FolderExpression.h"

namespace velamen::scourer {

class MachineEnvironment final : public EngineEnvironment {
 public:
  // Long-name form, so that paths the engine lists compare equal to the
  // names the file system gives back for them.
  std::wstring KnownFolder(std::wstring_view name) const override;
  std::wstring Variable(std::wstring_view name) const override;
};

}  // namespace velamen::scourer
