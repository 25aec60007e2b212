#pragma once
// The rules the file-privacy plug-in keeps, as it hands them out: Base64
// text of a JSON document {"r": [rule...]} whose strings are in the thread's
// ANSI code page.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace velamen {

// A program a rule trusts or has blocked, with the plug-in's number for it.
struct ProtectRuleEntry {
  DWORD number = 0;
  std::wstring path;
};

struct ProtectRule {
  DWORD id = 0;
  std::wstring name;
  std::wstring path;
  DWORD type = 0;  // fileprivacy::RuleType
  bool enabled = false;
  std::vector<ProtectRuleEntry> trusted;
  std::vector<ProtectRuleEntry> blocked;
};

// The rules of the document, in document order. A document that does not
// decode, whose root is no object or whose "r" is no array gives none;
// elements of other types than objects are skipped, and a field of another
// type than expected reads as empty.
std::vector<ProtectRule> DecodeRuleDocument(std::wstring_view text);

}  // namespace velamen
