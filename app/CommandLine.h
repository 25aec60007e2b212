#pragma once
// The program's switches: "-name", "/name" or "/name=value", each followed by
// any number of plain values.

#include <map>
#include <string>
#include <vector>

namespace velamen {

class CommandLine {
 public:
  // The process-wide command line, filled by the entry before any other
  // thread runs and only read afterwards.
  static CommandLine& Instance();

  // Replaces the switches with those of the argument vector (null entries
  // are skipped) and answers how many there are.
  size_t Parse(int argc, const wchar_t* const* argv);

  // Names are matched without case.
  bool Has(const std::wstring& name) const;
  // The switch's first value; empty when the switch is absent or bare.
  std::wstring GetFirstValue(const std::wstring& name) const;

 private:
  std::map<std::wstring, std::vector<std::wstring>> switches_;
};

}  // namespace velamen
