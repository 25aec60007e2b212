#pragma once
// The four trace items served by the file-trace examiner that their
// examination owns: web pictures, temporary files, web videos and file
// access records.

#include "clean/TraceExamItem.h"

namespace velamen {

class CInternalExamItemBase : public CTraceExamItem {
 protected:
  using CTraceExamItem::CTraceExamItem;
};

class CNetPictureExamItem final : public CInternalExamItemBase {
 public:
  explicit CNetPictureExamItem(IPrivacyState* examiner);
};

class CTempFileExamItem final : public CInternalExamItemBase {
 public:
  explicit CTempFileExamItem(IPrivacyState* examiner);
};

class CNetVideoExamItem final : public CInternalExamItemBase {
 public:
  explicit CNetVideoExamItem(IPrivacyState* examiner);
};

class CFileAccessExamItem final : public CInternalExamItemBase {
 public:
  explicit CFileAccessExamItem(IPrivacyState* examiner);
};

}  // namespace velamen
