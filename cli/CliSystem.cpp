#include "cli/CliProgram.h"
#include "cli/ConsoleIo.h"
#include "cli/ProtectionSession.h"
#include "common/Utf8Text.h"
#include "privacycheck/PrivacyCheckMgr.h"

namespace velamen {

// Connects the CLI to this process. Each call to a manager factory builds a new manager over the
// system back ends, protections go through the protection session, and output goes through the
// standard handles. Progress is set only when stderr is a console and confirmation only when stdin
// is one, so a redirected run prints no progress line and never prompts.
CliEnvironment SystemCliEnvironment(StopSignal& stop) {
  CliEnvironment environment;
  environment.makeCleanManager = [] { return std::make_unique<CCleanPrivacyMgr>(SystemCleanPrivacyBackEnds()); };
  environment.makeCheckManager = [] { return MakePrivacyCheckMgr(SystemPrivacyCheckBackEnds()); };
  environment.readStatus = &ReadProtectionStatus;
  environment.switchProtection = &SwitchProtection;
  environment.out = [](const std::string& text) { WriteStandard(STD_OUTPUT_HANDLE, text); };
  environment.err = [](const std::string& text) { WriteStandard(STD_ERROR_HANDLE, text); };
  if (IsConsoleHandle(::GetStdHandle(STD_ERROR_HANDLE))) {
    environment.progress = [](const std::wstring& text) { WriteStandard(STD_ERROR_HANDLE, Utf8FromWide(text)); };
  }
  if (IsConsoleHandle(::GetStdHandle(STD_INPUT_HANDLE))) environment.confirm = &AskOnConsole;
  environment.stop = &stop;
  environment.cleanLockName = L"Local\\VelamenCliClean";
  return environment;
}

}  // namespace velamen
