#pragma once
// The browser's URL history as the history examiner uses it: list the
// entries, delete one. The system's service stands behind it in the program;
// tests put a fake in its place.

#include <windows.h>

#include <functional>
#include <string>

namespace velamen {

struct UrlHistoryEntry {
  std::wstring url;
  FILETIME lastVisited{};
};

class IUrlHistory {
 public:
  virtual ~IUrlHistory() = default;
  // Calls onEntry for each entry in the history's order until it answers
  // false or the entries end. A history that cannot be read lists nothing.
  virtual void Enumerate(const std::function<bool(const UrlHistoryEntry&)>& onEntry) = 0;
  virtual void DeleteUrl(const std::wstring& url) = 0;
};

}  // namespace velamen
