#pragma once
// The suite's utility object (from "Dureviv.dll" of the suite folder): told
// when the program's run starts and ends.

#include <string>

#include "common/ComPtr.h"
#include "common/UniqueHandle.h"
#include "suite/dureviv/DurevivContract.h"

namespace velamen {

class SuiteUtilityObject {
 public:
  // Loads the library after the trust decision, creates the object and
  // starts it; without the library or the object the run goes on without.
  explicit SuiteUtilityObject(const std::wstring& suiteFolder);
  // Ends the object's run, releases it and frees the library.
  ~SuiteUtilityObject();
  SuiteUtilityObject(const SuiteUtilityObject&) = delete;
  SuiteUtilityObject& operator=(const SuiteUtilityObject&) = delete;

 private:
  ScopedModule library_;  // declared first: freed after the object is released
  ComPtr<dureviv::IUtility> utility_;
};

}  // namespace velamen
