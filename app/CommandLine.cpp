/*
 * Parses the argument vector into a map from each lower-cased switch name to its values, replacing
 * the map on every call. Lookups lower-case the requested name the same way, so case never
 * matters.
 */
#include "app/CommandLine.h"

#include <windows.h>

namespace velamen {
namespace {

// The program's own path as the shell passes it, never a switch.
constexpr wchar_t kProgramFileName[] = L"zeradoredavezi.exe";

std::wstring Lower(std::wstring text) {
  // CharLowerBuffW lower-cases in place using the system's rules for Unicode text.
  if (!text.empty()) ::CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

bool OpensSwitch(const wchar_t* argument) {
  // At least two characters are needed, so a lone "-" or "/" is a plain value and not a switch.
  return argument != nullptr && argument[0] != L'\0' && argument[1] != L'\0' &&
         (argument[0] == L'-' || argument[0] == L'/');
}

}  // namespace

CommandLine& CommandLine::Instance() {
  static CommandLine commandLine;
  return commandLine;
}

size_t CommandLine::Parse(int argc, const wchar_t* const* argv) {
  switches_.clear();
  for (int i = 0; i < argc; ++i) {
    if (argv[i] == nullptr) continue;
    const std::wstring argument = argv[i];
    const size_t programAt = Lower(argument).find(kProgramFileName);
    // An argument that contains the program's file name after its first character is skipped,
    // which drops a path such as "C:\dir\zeradoredavezi.exe".
    if (programAt != std::wstring::npos && programAt > 0) continue;
    if (!OpensSwitch(argv[i])) continue;

    std::wstring name = argument;
    std::vector<std::wstring> values;
    const size_t equals = argument.find(L'=');
    // An "=" at the very start does not split the argument, and "/a=" gives a name with no value
    // taken from the "=".
    if (equals != std::wstring::npos && equals > 0) {
      name = argument.substr(0, equals);
      if (equals + 1 < argument.size()) values.push_back(argument.substr(equals + 1));
    }
    // The plain arguments that follow are taken as this switch's values, and i moves past them.
    // Empty and null arguments are consumed but not stored.
    for (; i + 1 < argc && !OpensSwitch(argv[i + 1]); ++i) {
      if (argv[i + 1] != nullptr && argv[i + 1][0] != L'\0') values.emplace_back(argv[i + 1]);
    }

    // Leading dashes are removed first and then leading slashes: "--x" and "-/x" both become "x",
    // but "/-x" becomes "-x".
    name.erase(0, name.find_first_not_of(L'-'));
    name.erase(0, name.find_first_not_of(L'/'));
    if (name.empty()) continue;
    // A bare switch gets one empty value, so GetFirstValue returns "" for it. For example,
    // "/mode=a b -v" gives mode {a, b} and v {""}.
    if (values.empty()) values.emplace_back();
    // emplace keeps the first occurrence when a name repeats.
    switches_.emplace(Lower(name), std::move(values));
  }
  return switches_.size();
}

bool CommandLine::Has(const std::wstring& name) const { return switches_.count(Lower(name)) != 0; }

std::wstring CommandLine::GetFirstValue(const std::wstring& name) const {
  const auto found = switches_.find(Lower(name));
  return found == switches_.end() || found->second.empty() ? std::wstring() : found->second.front();
}

}  // namespace velamen
