#include "app/SuiteUtilityObject.h"

#include "app/TrustedLoading.h"

namespace velamen {

SuiteUtilityObject::SuiteUtilityObject(const std::wstring& suiteFolder)
    : library_(TrustedLoadLibrary(suiteFolder + L"\\Dureviv.dll")) {
  const auto createObject = library_ ? reinterpret_cast<dureviv::CreateObjectFn>(reinterpret_cast<void*>(
                                           ::GetProcAddress(library_.get(), dureviv::kCreateObjectExport)))
                                     : nullptr;
  if (createObject != nullptr && createObject(dureviv::kIidUtility, utility_.PutVoid()) == S_OK && utility_) {
    utility_->Init();
    return;
  }
  utility_.Reset();
  library_.reset();
}

SuiteUtilityObject::~SuiteUtilityObject() {
  if (utility_) utility_->Uninit();
  utility_.Reset();
}

}  // namespace velamen
