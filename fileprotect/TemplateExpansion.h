#pragma once
// Turns a built-in rule template into the concrete paths of this machine:
// the files and folders to protect and the programs that may still reach
// them. Reads the file system; path expressions expand against the given
// environment (the machine's, or a test's).

#include "common/PathMacroExpander.h"
#include "fileprotect/RuleTemplate.h"

namespace velamen {

// Fills the template's exclusion patterns, protected paths and trusted
// programs (appending). A base that expands to nothing, or that names a
// missing path without a "\*\" subfolder wildcard, protects nothing. "\*\"
// stands for every subfolder that is no reparse point and matches no
// exclusion pattern; a "*" in the resulting path registers only what exists;
// any other path is registered whether it exists or not, unless it is a
// reparse point. A trusted program counts only when its folder exists.
void PrepareTemplate(ProtectRuleTemplate& rule, const PathMacroEnvironment& environment);

// `base` followed by `component` with one separator between them.
std::wstring AppendPathComponent(const std::wstring& base, const std::wstring& component);

}  // namespace velamen
