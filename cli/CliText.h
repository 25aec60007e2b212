#pragma once
// The human text of the commands, in Chinese like the window.

#include <cstdint>
#include <string>
#include <vector>

#include "cli/CliReport.h"

namespace velamen {

// "512 B", "1.5 KB", "2.0 MB", "3.2 GB".
std::wstring FormatBytes(std::uint64_t bytes);

std::wstring ListText(const std::vector<CategoryInfo>& categories);
std::wstring TraceText(const TraceReport& report);
std::wstring CheckText(const CheckReport& report);
std::wstring StatusText(const StatusReport& report);
std::wstring ProtectText(const ProtectionLine& line, bool switched);

}  // namespace velamen
