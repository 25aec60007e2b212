/*
 * Builds the manager's examinations in a fixed order: the privacy examiner over file traces and
 * URL history, then the trace examiner. The trace examiner gets one CTraceCleanItem for each
 * configured category. Every item points at the engine that the holder (the manager itself) owns,
 * and the holder also keeps a plain pointer to the trace examiner.
 */
#include "clean/CleanPrivacyMgr.h"

#include <utility>
#include <vector>

#include "clean/CleanPrivacyConfig.h"
#include "clean/PrivacyExamine.h"
#include "clean/TraceCleanItem.h"
#include "common/ModulePath.h"
#include "common/SuiteFolder.h"
#include "suitelink/TrustedLoading.h"

namespace velamen {
namespace {

std::vector<std::unique_ptr<IExamine>> BuildExaminations(CleanPrivacyBackEnds& backEnds,
                                                         detail::CleanPrivacyEngineHolder& holder) {
  std::vector<std::unique_ptr<IExamine>> examinations;
  examinations.push_back(
      std::make_unique<CPrivacyExamine>(std::move(backEnds.fileTraces), std::move(backEnds.urlHistory)));
  auto traces = std::make_unique<CTraceExamine>();
  // The pointer is taken before ownership moves into the vector; moving the unique_ptr leaves the
  // object where it is.
  holder.traceExamine_ = traces.get();
  // Without a loader the engine is not loaded, yet items are still given its address.
  if (backEnds.loadEngine) holder.engine_.Load(backEnds.programPath, backEnds.loadEngine);
  examinations.push_back(std::move(traces));
  // A missing or malformed file adds no items; the trace examiner is still listed.
  if (const std::optional<CleanPrivacyConfig> config = LoadCleanPrivacyConfig(backEnds.suiteFolder)) {
    for (const TraceCleanItemSettings& settings : config->traceCleanItems) {
      holder.traceExamine_->AddItem(std::make_unique<CTraceCleanItem>(settings, &holder.engine_));
    }
  }
  return examinations;
}

}  // namespace

// The running module's path, the suite folder, the trusted library loader and the system
// file-trace environment; the URL history is left empty.
CleanPrivacyBackEnds SystemCleanPrivacyBackEnds() {
  CleanPrivacyBackEnds backEnds;
  backEnds.programPath = ModuleFilePath();
  backEnds.suiteFolder = GetSuiteFolder();
  backEnds.loadEngine = TrustedLibraryLoader();
  backEnds.fileTraces = SystemFileTraceEnvironment();
  return backEnds;
}

CCleanPrivacyMgr::CCleanPrivacyMgr(CleanPrivacyBackEnds backEnds, HWND notifyWindow)
    : CExamineMgr(BuildExaminations(backEnds, *this), notifyWindow) {}

}  // namespace velamen
