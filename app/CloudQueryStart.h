#pragma once

#include <string>

#include "common/UniqueHandle.h"

namespace velamen {

// How long the end of the run waits for the cloud query's worker.
inline constexpr unsigned long kCloudQueryWaitMs = 50000;

// Starts the cloud anti-tracking flag query through the network library of
// the suite folder on its own thread. Answers the worker's handle; an empty
// handle when no query was started.
ScopedHandle StartCloudAntiTrackQuery(const std::wstring& suiteFolder);

}  // namespace velamen
