#pragma once
// The JSON documents of the commands (docs/cli.md describes them), as UTF-8
// text ending in a newline.

#include <string>

#include "cli/CliReport.h"

namespace velamen {

std::string ListJson(const std::vector<CategoryInfo>& categories);
// preview, or clean when the report says a clean ran.
std::string TraceJson(const TraceReport& report);
std::string CheckJson(const CheckReport& report);
std::string StatusJson(const StatusReport& report);
// protect: the line of the protection after the switch.
std::string ProtectJson(const ProtectionLine& line, bool switched);
// Bad usage or a failure; `usage` empty for a failure.
std::string ErrorJson(const std::wstring& command, const std::wstring& message, int exitCode);

}  // namespace velamen
