#pragma once
// The cloud flag query as the program runs it: started at start-up on its
// own thread through the suite folder's network library; its end is awaited
// (at most 50 s) when the object goes.

#include <memory>
#include <string>

#include "antitrack/HttpTaskAntiTrack.h"
#include "antitrack/NetBaseLibrary.h"

namespace velamen {

class CloudAntiTrackQuery {
 public:
  // `load` loads the network library (the suite's trusted loading).
  CloudAntiTrackQuery(const std::wstring& suiteFolder, LibraryLoader load);

  // Records whether the network library is there and starts the query.
  HRESULT Start();
  // The worker's handle; null when no query runs.
  HANDLE Worker() const { return task_.WorkerHandle(); }

 private:
  NetBaseLibrary network_;  // declared first: outlives the task's worker
  CHttpTaskAntiTrack task_;
};

// A started query; its destruction waits for the worker.
std::unique_ptr<CloudAntiTrackQuery> StartCloudFlagQuery(const std::wstring& suiteFolder, LibraryLoader load);

}  // namespace velamen
