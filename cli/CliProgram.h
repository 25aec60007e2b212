#pragma once
// The console program's commands from a parsed command line to an exit
// code, over what the environment gives: the managers, the protection
// stores and the console's streams.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/CliReport.h"
#include "cli/ManagerRun.h"
#include "cli/ProtectionKinds.h"
#include "clean/CleanPrivacyMgr.h"

namespace velamen {

struct CliEnvironment {
  std::function<std::unique_ptr<CCleanPrivacyMgr>()> makeCleanManager;
  std::function<std::unique_ptr<CExamineMgr>()> makeCheckManager;
  std::function<StatusReport()> readStatus;
  std::function<bool(const ProtectionKindName&, bool on, ProtectionLine& line)> switchProtection;
  // UTF-8 text to stdout and stderr.
  std::function<void(const std::string&)> out;
  std::function<void(const std::string&)> err;
  // The progress line; null when stderr is no terminal.
  std::function<void(const std::wstring&)> progress;
  // Asks before a clean; null when stdin is no terminal (nothing is asked).
  std::function<bool(const std::wstring& question)> confirm;
  // Ctrl+C requests it.
  StopSignal* stop = nullptr;
  // The named mutex a clean holds: one clean at a time per session, as a
  // second would delete under the first's preview.
  std::wstring cleanLockName;
};

// The environment of this process on this machine; `stop` outlives it.
CliEnvironment SystemCliEnvironment(StopSignal& stop);

int RunCli(const std::vector<std::wstring>& arguments, const CliEnvironment& environment);

}  // namespace velamen
