#pragma once
// A file-trace examiner on scratch folders: its browser cache, recent
// folder, temporary folder and clean-time record all lie below one scratch
// folder, next to an "outside" folder that no scan may list and no clean may
// touch, and its clock is a number the test sets.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "clean/CleanPrivacyExamine.h"
#include "tests/clean/TestLinks.h"
#include "tests/support/ScratchFolder.h"

namespace velamen::test {

class FileTraceFixture : public ::testing::Test {
 protected:
  FileTraceFixture();
  ~FileTraceFixture() override;

  // The examiner over the fixture's folders; `temp` replaces the scratch
  // temporary folder when given.
  FileTraceEnvironment Environment() const;
  std::unique_ptr<CCleanPrivacyExamine> MakeExamine() const {
    return std::make_unique<CCleanPrivacyExamine>(Environment());
  }

  // Scans the type and answers the rows' paths relative to the scratch folder.
  std::vector<std::wstring> ScanPaths(CCleanPrivacyExamine& examine, int type) const;
  std::wstring Relative(const std::wstring& path) const;

  std::wstring Path(const std::wstring& relative) const { return scratch_.Child(relative); }
  bool Exists(const std::wstring& relative) const;
  void Write(const std::wstring& relative, const std::string& bytes) const { scratch_.WriteFile(relative, bytes); }
  // Set read-only; cleared again before the scratch folder goes.
  void MakeReadOnly(const std::wstring& relative);

  // Seconds since 1970 UTC of a moment on the local calendar.
  static std::int64_t LocalMoment(WORD year, WORD month, WORD day, WORD hour, WORD minute);

  ScratchFolder scratch_;
  TestLinks links_;
  std::int64_t now_ = LocalMoment(2024, 5, 6, 9, 0);
  std::wstring tempFolder_;
  std::wstring windowsFolder_ = L"C:\\windows";

 private:
  std::vector<std::wstring> readOnly_;
};

}  // namespace velamen::test
