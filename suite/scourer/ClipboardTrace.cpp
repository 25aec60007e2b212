#include "suite/scourer/ClipboardTrace.h"

#include <windows.h>

namespace velamen::scourer {
namespace {

constexpr wchar_t kClipboardText[] = L"剪贴板中的内容";

// The clipboard is open for the lifetime of the object when Opened().
class OpenClipboardScope {
 public:
  OpenClipboardScope() : open_(::OpenClipboard(nullptr) != FALSE) {}
  ~OpenClipboardScope() {
    if (open_) ::CloseClipboard();
  }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
  bool Opened() const { return open_; }

 private:
  bool open_;
};

}  // namespace

bool CollectClipboardTrace(ScanProgress& progress) {
  if (progress.ShouldStop()) return false;
  if (::CountClipboardFormats() == 0) return true;
  Trace trace;
  trace.kind = kTraceClipboard;
  trace.text = kClipboardText;
  trace.clipboardSequence = ::GetClipboardSequenceNumber();
  return progress.Found(trace);
}

CleanOutcome EmptyClipboardTrace(const Trace& trace) {
  OpenClipboardScope clipboard;
  if (!clipboard.Opened()) return CleanOutcome::kRemains;
  // Checked while the clipboard is ours, so nothing can slip in before the
  // empty: new content since the scan is not what the user saw listed.
  if (::GetClipboardSequenceNumber() != trace.clipboardSequence || ::CountClipboardFormats() == 0) {
    return CleanOutcome::kGone;
  }
  return ::EmptyClipboard() ? CleanOutcome::kDeleted : CleanOutcome::kRemains;
}

}  // namespace velamen::scourer
