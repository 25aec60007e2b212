#pragma once
// A user profile below one scratch folder for everything the trace-cleaning
// page scans: the cleaning engine's known folders (local and roaming
// application data, recent items) point into it through the user shell
// folders of the scratch registry, and the file-trace folders (browser
// cache, recent, temporary files, the clean-time record) lie beside them.
// Nothing outside the scratch folder is scanned or cleaned.
//
// Needs a ScratchRegistry for its whole life.

#include <cstdint>
#include <string>

#include "clean/CleanPrivacyMgr.h"
#include "tests/support/ScratchFolder.h"

namespace velamen::test {

class ScratchProfile {
 public:
  ScratchProfile();

  // False when the shell folders could not be pointed into the profile.
  bool ok() const { return ok_; }

  // Below the profile: "Local\...", "Roaming\...", "Recent\...", "Temp\...".
  std::wstring Path(const std::wstring& relative) const { return folder_.Child(relative); }
  void Write(const std::wstring& relative) const { folder_.WriteFile(relative, "trace"); }
  bool Exists(const std::wstring& relative) const;

  FileTraceEnvironment FileTraces() const;
  // The suite image's engine and privacy items file over this profile, and
  // an empty URL history.
  CleanPrivacyBackEnds BackEnds(const std::wstring& suiteFolder) const;

 private:
  ScratchFolder folder_;
  std::int64_t now_ = 1714986000;  // a fixed moment in 2024
  bool ok_ = false;
};

}  // namespace velamen::test
