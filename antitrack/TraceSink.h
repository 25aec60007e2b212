#pragma once
// Where the browser lookups write their trace lines. A sink may discard them;
// nothing is logged to a file.

#include <functional>
#include <string>

namespace velamen {

using TraceSink = std::function<void(const std::wstring& line)>;

// Sends "[function] text" to the sink, when there is one.
inline void TraceLine(const TraceSink& sink, const wchar_t* function, const std::wstring& text) {
  if (sink) sink(L"[" + std::wstring(function) + L"] " + text);
}

}  // namespace velamen
