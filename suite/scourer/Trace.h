#pragma once
// One trace a scan found, with what a clean needs to check that it is still
// the thing the scan listed.

#include <windows.h>

#include <cstdint>
#include <string>

#include "suite/scourer/TraceEngineContract.h"

namespace velamen::scourer {

struct Trace {
  TraceKind kind = kTraceFile;
  // What the result lists: a file's full path, or "HKEY_...\key:value".
  std::wstring text;
  // Index of the rule that found it, in the application's file or registry
  // rules.
  uint32_t rule = 0;
  // Files: length of the folder the rule's expression named, a prefix of
  // text. Registry values: length of "HKEY_...\key", the value's key.
  uint32_t rootLength = 0;
  // Files: a link (reparse point) to a folder, deleted as the link itself.
  bool folderLink = false;
  int64_t bytes = 0;
  // Registry values: the value's name (it may hold ':' itself).
  std::wstring valueName;
  // Clipboard: the content's sequence number when the scan saw it.
  DWORD clipboardSequence = 0;
};

// What a scan reports as it goes and asks between folders.
class ScanProgress {
 public:
  virtual bool ShouldStop() const = 0;
  // The folder or key about to be read.
  virtual void Entering(const std::wstring& where) = 0;
  // False stops the scan.
  virtual bool Found(const Trace& trace) = 0;

 protected:
  ~ScanProgress() = default;
};

// The fate of one trace in a clean.
enum class CleanOutcome {
  kDeleted,
  kGone,     // no longer there, or no longer what the rules name: nothing to do
  kRemains,  // still there and could not be deleted (in use, denied, a link that cannot go alone)
};

}  // namespace velamen::scourer
