/*
 * Keeps one result vector and one enabled flag per application, shaped like the rules, and runs
 * scans and cleans over them. A scan goes through AppScan, which appends each trace to the
 * application's result, adds up file bytes and asks the callback, turning a zero answer into a
 * stop. A clean resolves each file rule's folders again, at most once per clean, using
 * QuietProgress. It deletes only the traces that still match and keeps those reported as
 * remaining. Public methods take lock_ and call the Locked variants, so that ScanAll and CleanAll
 * can loop without locking again; stop_ and the current item sit outside lock_ so other threads
 * can reach them during a scan.
 */
#include "suite/scourer/TraceEngine.h"

#include <unordered_set>

#include "common/CaseInsensitive.h"
#include "suite/scourer/ClipboardTrace.h"
#include "suite/scourer/FileTraces.h"
#include "suite/scourer/RegistryTraces.h"
#include "suite/scourer/WildcardMatch.h"

namespace velamen::scourer {

// Collects one application's traces into its result.
class TraceEngine::AppScan final : public ScanProgress {
 public:
  AppScan(TraceEngine& engine, uint32_t category, uint32_t application, std::vector<Trace>* result)
      : engine_(engine), category_(category), application_(application), result_(result) {}

  bool ShouldStop() const override { return engine_.stop_; }
  void Entering(const std::wstring& where) override { engine_.SetCurrentItem(where); }
  // The trace is appended before the callback is asked, so the trace whose answer stops the scan
  // still stays in the result; bytes counts file traces only.
  bool Found(const Trace& trace) override {
    if (trace.kind == kTraceFile) bytes_ += trace.bytes;
    result_->push_back(trace);
    if (engine_.callback_ != nullptr &&
        engine_.callback_(engine_.callbackContext_, category_, application_, trace.text.c_str()) == 0) {
      // Setting stop_ makes ShouldStop report true from here on, and ScanLocked's check of stop_
      // after each file rule ends its loop too.
      engine_.stop_ = true;
      return false;
    }
    return true;
  }
  int64_t bytes() const { return bytes_; }

 private:
  TraceEngine& engine_;
  const uint32_t category_;
  const uint32_t application_;
  std::vector<Trace>* result_;
  int64_t bytes_ = 0;
};

namespace {

// Folder resolution during a clean, which is never stopped.
class QuietProgress final : public ScanProgress {
 public:
  // Never stops and reports nothing, so a clean's folder resolution neither changes the current
  // item nor calls the callback.
  bool ShouldStop() const override { return false; }
  void Entering(const std::wstring&) override {}
  bool Found(const Trace&) override { return true; }
};

}  // namespace

// One folder expression per file rule, so folders_[c][a][i] pairs with files[i]; an expression
// that fails to parse becomes a default FolderExpression and the reason is dropped.
TraceEngine::TraceEngine(TraceRules rules, const EngineEnvironment& environment)
    : rules_(std::move(rules)), environment_(environment) {
  for (const CategoryRules& category : rules_.categories) {
    auto& categoryFolders = folders_.emplace_back();
    for (const ApplicationRules& application : category.applications) {
      auto& applicationFolders = categoryFolders.emplace_back();
      for (const FileRule& rule : application.files) {
        std::wstring reason;
        applicationFolders.push_back(ParseFolderExpression(rule.folder, &reason).value_or(FolderExpression{}));
      }
    }
    // states_ takes the same shape as the categories, one enabled AppState per application, which
    // State relies on when it indexes after Application's range check.
    states_.emplace_back(category.applications.size());
  }
}

const CategoryRules* TraceEngine::Category(uint32_t category) const {
  return category < rules_.categories.size() ? &rules_.categories[category] : nullptr;
}

const ApplicationRules* TraceEngine::Application(uint32_t category, uint32_t application) const {
  const CategoryRules* rules = Category(category);
  return rules != nullptr && application < rules->applications.size() ? &rules->applications[application] : nullptr;
}

// Searches categories in order and answers the first match; outputs are written only on a match.
bool TraceEngine::FindApplication(std::wstring_view id, uint32_t* category, uint32_t* application) const {
  for (uint32_t c = 0; c < rules_.categories.size(); ++c) {
    const auto& applications = rules_.categories[c].applications;
    for (uint32_t a = 0; a < applications.size(); ++a) {
      if (!EqualsIgnoringCase(applications[a].id, id)) continue;
      *category = c;
      *application = a;
      return true;
    }
  }
  return false;
}

int TraceEngine::RegistryCategory() const {
  for (size_t c = 0; c < rules_.categories.size(); ++c) {
    if (rules_.categories[c].registryOnly) return static_cast<int>(c);
  }
  return -1;
}

TraceEngine::AppState* TraceEngine::State(uint32_t category, uint32_t application) {
  return Application(category, application) != nullptr ? &states_[category][application] : nullptr;
}

const TraceEngine::AppState* TraceEngine::State(uint32_t category, uint32_t application) const {
  return Application(category, application) != nullptr ? &states_[category][application] : nullptr;
}

// stop_ is reset here and in ScanAll, not in ScanLocked, so a stop during ScanAll is not undone
// between applications.
std::optional<ScanSummary> TraceEngine::Scan(uint32_t category, uint32_t application) {
  std::lock_guard lock(lock_);
  if (State(category, application) == nullptr) return std::nullopt;
  stop_ = false;
  return ScanLocked(category, application);
}

ScanSummary TraceEngine::ScanLocked(uint32_t category, uint32_t application) {
  const ApplicationRules& rules = rules_.categories[category].applications[application];
  std::vector<Trace>& result = states_[category][application].result;
  // Cleared first, so a stopped scan leaves only what was found before the stop.
  result.clear();
  AppScan scan(*this, category, application, &result);
  bool going = true;
  for (uint32_t i = 0; going && i < rules.files.size(); ++i) {
    // One rule may resolve to several folders; each is collected until a collector answers false.
    for (const std::wstring& folder : ResolveRuleFolders(folders_[category][application][i], environment_, scan)) {
      going = CollectFileTraces(folder, rules.files[i], i, scan);
      if (!going) break;
    }
    going = going && !stop_;
  }
  // Registry rules and then the clipboard run only while nothing has stopped the scan.
  for (uint32_t i = 0; going && i < rules.registry.size(); ++i) going = CollectRegistryTraces(rules.registry[i], i, scan);
  if (going && rules.clipboard) going = CollectClipboardTrace(scan);
  // Cleared so CurrentItem reads empty between scans.
  SetCurrentItem({});
  // For example, three files of 100 bytes in all and two registry values give count 5, bytes 100,
  // stopped false.
  return {static_cast<int32_t>(result.size()), scan.bytes(), !going};
}

// stop_ is left alone: a clean is never stopped.
std::optional<int32_t> TraceEngine::Clean(uint32_t category, uint32_t application) {
  std::lock_guard lock(lock_);
  if (State(category, application) == nullptr) return std::nullopt;
  return CleanLocked(category, application);
}

int32_t TraceEngine::CleanLocked(uint32_t category, uint32_t application) {
  const ApplicationRules& rules = rules_.categories[category].applications[application];
  std::vector<Trace>& result = states_[category][application].result;
  // The rule folders as they resolve now, each resolved when first needed.
  std::vector<std::optional<std::unordered_set<std::wstring>>> ruleFolders(rules.files.size());
  std::unordered_set<std::wstring> plainFolders;
  QuietProgress quiet;
  std::vector<Trace> remaining;
  for (Trace& trace : result) {
    // Stays kGone for a trace whose rule index is out of range or whose clipboard rule is now off,
    // so such a trace leaves the result untouched on disk.
    CleanOutcome outcome = CleanOutcome::kGone;
    if (trace.kind == kTraceFile && trace.rule < rules.files.size()) {
      auto& folders = ruleFolders[trace.rule];
      if (!folders) {
        folders.emplace();
        for (const std::wstring& folder :
             ResolveRuleFolders(folders_[category][application][trace.rule], environment_, quiet)) {
          folders->insert(FoldCase(folder));
        }
      }
      if (FileTraceStillMatches(trace, rules.files[trace.rule], *folders, &plainFolders)) {
        outcome = DeleteFileTrace(trace);
      }
    } else if (trace.kind == kTraceRegistryValue && trace.rule < rules.registry.size()) {
      outcome = DeleteRegistryTrace(trace, rules.registry[trace.rule]);
    } else if (trace.kind == kTraceClipboard && rules.clipboard) {
      outcome = EmptyClipboardTrace(trace);
    }
    // Only kRemains is kept; for example four traces with one file in use leave a result of one
    // and a return of 1.
    if (outcome == CleanOutcome::kRemains) remaining.push_back(std::move(trace));
  }
  result = std::move(remaining);
  return static_cast<int32_t>(result.size());
}

ScanSummary TraceEngine::ScanAll() {
  std::lock_guard lock(lock_);
  stop_ = false;
  ScanSummary total;
  // A stopped scan ends both loops after the application whose scan stopped; disabled applications
  // keep their earlier result.
  for (uint32_t c = 0; c < states_.size() && !total.stopped; ++c) {
    for (uint32_t a = 0; a < states_[c].size() && !total.stopped; ++a) {
      if (!states_[c][a].enabled) continue;
      const ScanSummary one = ScanLocked(c, a);
      total.count += one.count;
      total.bytes += one.bytes;
      total.stopped = one.stopped;
    }
  }
  return total;
}

bool TraceEngine::CleanAll() {
  std::lock_guard lock(lock_);
  int32_t remaining = 0;
  for (uint32_t c = 0; c < states_.size(); ++c) {
    for (uint32_t a = 0; a < states_[c].size(); ++a) {
      // No early exit: every enabled application is cleaned, and disabled ones are neither cleaned
      // nor counted.
      if (states_[c][a].enabled) remaining += CleanLocked(c, a);
    }
  }
  return remaining == 0;
}

void TraceEngine::ClearResults() {
  std::lock_guard lock(lock_);
  for (auto& category : states_) {
    // Enabled flags are kept.
    for (AppState& state : category) state.result.clear();
  }
}

std::optional<size_t> TraceEngine::ResultCount(uint32_t category, uint32_t application) const {
  std::lock_guard lock(lock_);
  const AppState* state = State(category, application);
  if (state == nullptr) return std::nullopt;
  return state->result.size();
}

std::optional<Trace> TraceEngine::ResultItem(uint32_t category, uint32_t application, size_t index) const {
  std::lock_guard lock(lock_);
  const AppState* state = State(category, application);
  if (state == nullptr || index >= state->result.size()) return std::nullopt;
  return state->result[index];
}

int32_t TraceEngine::CategoryResultCount(uint32_t category) const {
  std::lock_guard lock(lock_);
  // An out-of-range category answers 0, the same as an empty one.
  if (category >= states_.size()) return 0;
  size_t count = 0;
  for (const AppState& state : states_[category]) count += state.result.size();
  return static_cast<int32_t>(count);
}

bool TraceEngine::SetEnabled(uint32_t category, uint32_t application, bool enabled) {
  std::lock_guard lock(lock_);
  AppState* state = State(category, application);
  if (state == nullptr) return false;
  state->enabled = enabled;
  return true;
}

void TraceEngine::SetCallback(TraceFoundCallback callback, void* context) {
  // Under lock_, so the callback cannot change in the middle of a scan.
  std::lock_guard lock(lock_);
  callback_ = callback;
  callbackContext_ = context;
}

std::wstring TraceEngine::CurrentItem() const {
  // currentLock_ rather than lock_, so this can be read while a scan holds lock_.
  std::lock_guard lock(currentLock_);
  return current_;
}

void TraceEngine::SetCurrentItem(const std::wstring& where) {
  std::lock_guard lock(currentLock_);
  current_ = where;
}

}  // namespace velamen::scourer
