/*
 * Assembles and starts the anti-tracking cloud query over the suite folder's network library, with
 * answers written into the shared AntiTrackConfig.
 */
#include "antitrack/CloudQuery.h"

#include <ctime>

#include "suitelink/SuitePaths.h"

namespace velamen {

CloudAntiTrackQuery::CloudAntiTrackQuery(const std::wstring& suiteFolder, LibraryLoader load)
    : network_(suiteFolder + kNetworkLibraryFile, std::move(load)),
      task_(network_, AntiTrackConfig::Instance(), [] { return std::time(nullptr); }) {}

HRESULT CloudAntiTrackQuery::Start() {
  task_.CheckLibrary();
  return task_.StartQuery();
}

std::unique_ptr<CloudAntiTrackQuery> StartCloudFlagQuery(const std::wstring& suiteFolder, LibraryLoader load) {
  auto query = std::make_unique<CloudAntiTrackQuery>(suiteFolder, std::move(load));
  (void)query->Start();
  return query;
}

}  // namespace velamen
