/*
 * Totals a report's per-category lists and maps finished reports to exit codes: 0 when nothing was
 * found or left, 1 when something was, and 3 for an interrupted run.
 */
#include "cli/CliReport.h"

namespace velamen {

// Non-file traces keep their default size of 0, so they add nothing to the sum.
std::uint64_t CategoryTraces::Bytes() const {
  std::uint64_t bytes = 0;
  for (const TraceEntry& trace : traces) bytes += trace.size;
  return bytes;
}

std::size_t TraceReport::TraceCount() const {
  std::size_t count = 0;
  for (const CategoryTraces& category : categories) count += category.traces.size();
  return count;
}

std::uint64_t TraceReport::Bytes() const {
  std::uint64_t bytes = 0;
  for (const CategoryTraces& category : categories) bytes += category.Bytes();
  return bytes;
}

std::size_t TraceReport::RemainedCount() const {
  std::size_t count = 0;
  for (const CategoryTraces& category : categories) count += category.remained.size();
  return count;
}

std::uint64_t TraceReport::FreedBytes() const {
  std::uint64_t bytes = 0;
  for (const CategoryTraces& category : categories) bytes += category.freedBytes;
  return bytes;
}

int CheckReport::RiskyCount() const {
  int count = 0;
  for (const CheckItem& item : items) {
    if (item.risky) ++count;
  }
  return count;
}

// An interrupted run is not a finished one: a script must not take what it
// reported for the whole.
int TraceExitCode(const TraceReport& report) {
  if (report.stopped) return kExitFailure;
  // After a clean, only what remained counts. For example, 40 traces found with 2 left gives 1,
  // while 40 found and all deleted gives 0.
  if (report.cleaned) return report.RemainedCount() > 0 ? kExitFound : kExitDone;
  return report.TraceCount() > 0 ? kExitFound : kExitDone;
}

// An interruption overrides everything with 3. Otherwise, any item marked risky gives 1.
int CheckExitCode(const CheckReport& report) {
  if (report.stopped) return kExitFailure;
  return report.RiskyCount() > 0 ? kExitFound : kExitDone;
}

}  // namespace velamen
