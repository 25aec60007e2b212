#pragma once
// The trace-cleaning page's examination manager: the five file and browser
// trace items of the privacy check, then one item per cleaning-engine
// category of the suite's privacy items file (sentinel\CleanPrivacy.xml).
// Without the file there are no category items; without the engine they
// scan as empty and are never listed.
//
// Threads: built and driven on the UI thread like every CExamineMgr; the
// engine is loaded while the manager is built and is then used by the
// worker only.

#include <windows.h>

#include <memory>
#include <string>

#include "clean/FileTraceEnvironment.h"
#include "clean/TraceEngineBinding.h"
#include "clean/UrlHistory.h"
#include "examine/ExamineMgr.h"
#include "examine/TraceExamine.h"

namespace velamen {

// What the manager reads and changes on the machine.
struct CleanPrivacyBackEnds {
  // The program's file: the engine lies beside the suite it belongs to.
  std::wstring programPath;
  // The suite folder, whose sentinel\CleanPrivacy.xml lists the categories.
  std::wstring suiteFolder;
  TraceEngineBinding::Loader loadEngine;
  FileTraceEnvironment fileTraces;
  std::unique_ptr<IUrlHistory> urlHistory;  // null: the system's service
};

// This program's suite, its trusted loading, this user's folders and the
// system's URL history.
CleanPrivacyBackEnds SystemCleanPrivacyBackEnds();

namespace detail {
// Built before the examination manager and freed after it: the items and a
// worker still running use the engine until the manager has stopped.
struct CleanPrivacyEngineHolder {
  TraceEngineBinding engine_;
  CTraceExamine* traceExamine_ = nullptr;  // owned by the manager's list
};
}  // namespace detail

class CCleanPrivacyMgr final : private detail::CleanPrivacyEngineHolder, public CExamineMgr {
 public:
  explicit CCleanPrivacyMgr(CleanPrivacyBackEnds backEnds, HWND notifyWindow = nullptr);

  const TraceEngineBinding& traceEngine() const { return engine_; }
  // The engine categories' examination, after the file-trace one.
  const CTraceExamine& traceExamine() const { return *traceExamine_; }
};

}  // namespace velamen
