#pragma once
// A file-trace row: one file or folder that a clean deletes when the row is
// checked, remembering the folder it was found in so that the clean never
// acts outside it.

#include <string>

#include "examine/DetailBase.h"

namespace velamen {

class CFileTraceDetail final : public CDetailBase {
 public:
  // `rootLength`: the path's first characters that name the folder the scan
  // started from.
  CFileTraceDetail(const std::wstring& path, size_t rootLength) : CDetailBase({}, path), rootLength_(rootLength) {
    checked_ = true;
    placeholder_ = false;
  }

  // The full text is the path as well; kept once, as a scan makes a row for
  // each of hundreds of thousands of files.
  std::wstring GetText() const override { return displayText_; }

  size_t RootLength() const { return rootLength_; }

 private:
  size_t rootLength_;
};

}  // namespace velamen
