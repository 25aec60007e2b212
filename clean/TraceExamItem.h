#pragma once
// What the five trace items of the privacy check share: each asks a trace
// examiner for the traces of one type, lists the rows it found and, on a
// fix, has the examiner delete the checked ones. The items differ only in
// their identity, texts and a few fix details, held in TraceItemTraits.

#include <windows.h>

#include "clean/PrivacyState.h"
#include "examine/ExamineItemBase.h"

namespace velamen {

struct TraceItemTraits {
  int id;
  int kind;
  int level;  // also the risk a scan that finds traces sets
  bool recommended;
  bool defaultChecked;
  int type;  // the examiner's trace type
  const wchar_t* name;
  const wchar_t* icon;
  const wchar_t* title;
  // The description while nothing is found.
  const wchar_t* checkText;
  // The description with the count found in place of its "%d".
  const wchar_t* resultFormat;
  const wchar_t* actionWhenRisky;
  // Whether a fix that removes every row puts the check text back.
  bool fixRestoresCheckText;
  // The status of a fix once the examiner has cleaned.
  HRESULT fixStatus;
  // The status of a fix without an examiner.
  HRESULT fixStatusWithoutExaminer;
};

// The result line for `count` traces: `format` with the count for "%d".
std::wstring FormatTraceCount(const wchar_t* format, int count);

class CTraceExamItem : public CExamineItemBase {
 public:
  HRESULT Scan() override;
  HRESULT Fix() override;
  void Cancel() override;
  std::wstring GetActionText() const override;

 protected:
  // `examiner` is not owned and may be null (then nothing is ever found);
  // it must outlive the item's runs.
  CTraceExamItem(const TraceItemTraits& traits, IPrivacyState* examiner);

  IPrivacyState* examiner_;  // not owned

 private:
  const TraceItemTraits& traits_;
};

}  // namespace velamen
