/*
 * Loads the utility library, creates the object through the library's export and calls Init on it.
 * The destructor calls Uninit and then releases the object.
 */
#include "app/SuiteUtilityObject.h"

#include "suitelink/TrustedLoading.h"
#include "suitelink/SuitePaths.h"
#include "common/DllEntry.h"

namespace velamen {

SuiteUtilityObject::SuiteUtilityObject(const std::wstring& suiteFolder)
    : library_(TrustedLoadLibrary(suiteFolder + kUtilityLibraryFile)) {
  const DllEntry<dureviv::CreateObjectFn> createObject(library_.get(), dureviv::kCreateObjectExport);
  // Any failure drops the object and the library: a missing export, a result other than S_OK, or a
  // null object. The destructor then skips Uninit.
  if (createObject && createObject(dureviv::kIidUtility, utility_.PutVoid()) == S_OK && utility_) {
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
