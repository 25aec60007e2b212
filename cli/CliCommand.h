#pragma once
// The command line of the console program: one command, its arguments and
// the options that may follow it anywhere.

#include <optional>
#include <string>
#include <vector>

namespace velamen {

enum class CliVerb { kHelp, kCheck, kList, kPreview, kClean, kStatus, kProtect };

struct CliCommand {
  CliVerb verb = CliVerb::kHelp;
  bool json = false;
  bool fix = false;  // check --fix
  bool yes = false;  // clean --yes: no question on a terminal
  // preview and clean: category ids or keys as typed; none for the checked ones.
  std::vector<std::wstring> categories;
  // protect KIND on|off
  std::wstring protectKind;
  bool protectOn = false;
};

struct ParsedCommandLine {
  std::optional<CliCommand> command;
  std::wstring error;  // why there is no command
  bool json = false;   // --json was given, even when the rest is wrong
};

// `arguments` without the program name.
ParsedCommandLine ParseCliArguments(const std::vector<std::wstring>& arguments);

// The name of a verb as typed.
const wchar_t* CliVerbName(CliVerb verb);

// The usage text, in Chinese like the window.
std::wstring CliUsageText();

}  // namespace velamen
