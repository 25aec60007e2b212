/*
 * Runs one command line to an exit code. RunCli parses the arguments and answers a parse error
 * with the usage text. Otherwise CliRun dispatches on the verb to a method that reaches managers,
 * stores and streams only through the CliEnvironment. That method renders its report through Emit,
 * as JSON or as text but never both, and maps it to an exit code. Usage and Fail write to stderr,
 * and in JSON mode they also put an error document on stdout, so a script still gets a document. A
 * clean holds a named mutex across its preview and deletion.
 */
#include "cli/CliProgram.h"

#include "cli/CategorySelection.h"
#include "cli/CheckSession.h"
#include "cli/CliCommand.h"
#include "cli/CliJson.h"
#include "cli/CliText.h"
#include "cli/TraceSession.h"
#include "common/Utf8Text.h"
#include "common/UniqueHandle.h"

namespace velamen {
namespace {

// Keeps references to the command and the environment, so it must not outlive the RunCli call that
// builds it.
class CliRun {
 public:
  CliRun(const CliCommand& command, const CliEnvironment& environment)
      : command_(command), environment_(environment) {}

  // Help writes the usage text to stdout and succeeds. A verb the switch does not match falls
  // through to the usage code.
  int Run() {
    switch (command_.verb) {
      case CliVerb::kHelp:
        environment_.out(Utf8FromWide(CliUsageText()));
        return kExitDone;
      case CliVerb::kCheck:
        return Check();
      case CliVerb::kList:
        return List();
      case CliVerb::kPreview:
      case CliVerb::kClean:
        return Traces();
      case CliVerb::kStatus:
        return Status();
      case CliVerb::kProtect:
        return Protect();
    }
    return kExitUsage;
  }

 private:
  // A null manager and a RunCheck that returns false both end as a failure, exit 3. Otherwise the
  // exit code comes from the report: 3 if stopped, 1 if any item is risky, else 0.
  int Check() {
    const std::unique_ptr<CExamineMgr> manager = environment_.makeCheckManager();
    CheckReport report;
    if (!manager || !RunCheck(*manager, *environment_.stop, Progress(), command_.fix, report)) {
      return Fail(L"隐私体检未能开始");
    }
    EndProgress();
    Emit(CheckJson(report), CheckText(report));
    return Finish(CheckExitCode(report), report.stopped);
  }

  // No progress step is passed, since listing categories starts no scan. The exit code is always
  // 0.
  int List() {
    const std::unique_ptr<CCleanPrivacyMgr> manager = environment_.makeCleanManager();
    TraceSession session(*manager, *environment_.stop, nullptr);
    const std::vector<CategoryInfo> categories = session.Categories();
    Emit(ListJson(categories), ListText(categories));
    return kExitDone;
  }

  // Preview and clean share this path. Both scan the selected categories, and a clean deletes only
  // after that preview, so what is deleted is what was counted.
  int Traces() {
    const bool clean = command_.verb == CliVerb::kClean;
    const std::unique_ptr<CCleanPrivacyMgr> manager = environment_.makeCleanManager();
    TraceSession session(*manager, *environment_.stop, Progress());
    const CategorySelection selection = SelectCategories(command_.categories, session.Categories());
    // Any unknown category name is a usage error, exit 2, before the lock is taken or a scan
    // starts.
    if (!selection.unknown.empty()) return Usage(L"未知的类别：" + selection.unknown);
    ScopedHandle cleanMutex;
    if (clean) {
      // The mutex is polled with a zero timeout. If another holder has it, the wait times out and
      // this run gives up at once instead of queueing.
      cleanMutex.reset(::CreateMutexW(nullptr, FALSE, environment_.cleanLockName.c_str()));
      const DWORD wait = cleanMutex ? ::WaitForSingleObject(cleanMutex.get(), 0) : WAIT_FAILED;
      if (wait == WAIT_TIMEOUT) return Usage(L"另一个清理正在运行");
      // WAIT_ABANDONED still gives this thread ownership, so it counts as acquired. A null handle
      // yields WAIT_FAILED and so a failure.
      if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) return Fail(L"无法确认没有其他清理在运行");
    }
    TraceReport report;
    report.forClean = clean;
    // The progress line is ended before the scan result is checked, so an error message starts on
    // a fresh line.
    const bool scanned = session.Preview(selection.ids, report);
    EndProgress();
    if (!scanned) return Fail(L"扫描未能开始");
    // Deletion needs four things: a clean, an uninterrupted preview, at least one trace, and a yes
    // (or no way to ask). An empty preview skips the question.
    if (clean && !report.stopped && report.TraceCount() > 0 && Confirmed(report)) {
      if (!session.Clean(report)) return Fail(L"清理未能开始");
      EndProgress();
    }
    // The mutex is released before anything is printed, so another clean may start while this one
    // writes its report.
    if (clean) ::ReleaseMutex(cleanMutex.get());
    // Ctrl+C at the question stops as during a run.
    report.stopped = report.stopped || environment_.stop->Requested();
    // Example: a clean finds 12 traces and the user answers n. Cleaned stays false, the run is not
    // stopped and the count is 12, so the preview is printed with the cancel note and the exit
    // code is 1.
    if (clean && !report.cleaned && !report.stopped && report.TraceCount() > 0) {
      // Declined: the preview is what the user saw; nothing was deleted.
      Emit(TraceJson(report), TraceText(report) + L"已取消，未删除任何内容。\n");
      return kExitFound;
    }
    Emit(TraceJson(report), TraceText(report));
    return Finish(TraceExitCode(report), report.stopped);
  }

  // Reading the status always exits 0, whatever the states are.
  int Status() {
    const StatusReport report = environment_.readStatus();
    Emit(StatusJson(report), StatusText(report));
    return kExitDone;
  }

  // Either way, the line read after the attempt is emitted. A failed switch also writes the kind's
  // shown title to stderr and exits 3.
  int Protect() {
    const std::optional<ProtectionKindName> kind = FindProtectionKind(command_.protectKind);
    if (!kind) return Usage(L"未知的保护类型：" + command_.protectKind);
    ProtectionLine line;
    const bool switched = environment_.switchProtection(*kind, command_.protectOn, line);
    Emit(ProtectJson(line, switched), ProtectText(line, switched));
    if (!switched) {
      environment_.err(Utf8FromWide(L"未能切换" + std::wstring(kind->title) + L"\n"));
      return kExitFailure;
    }
    return kExitDone;
  }

  // Nothing is asked when the yes flag is set or when there is no confirm function, so a run with
  // a redirected stdin cleans without asking. In text mode the preview is printed first so that
  // the question follows it. In JSON mode stdout keeps only the document.
  bool Confirmed(const TraceReport& report) {
    if (command_.yes || !environment_.confirm) return true;
    if (!command_.json) environment_.out(Utf8FromWide(TraceText(report)));
    return environment_.confirm(L"确认删除以上 " + std::to_wstring(report.TraceCount()) + L" 条痕迹？(y/N) ");
  }

  // The lambda captures a copy of the environment's progress function. Each begun item rewrites
  // the same line through the carriage return, e.g. "[3] name…".
  ManagerRun::ItemStep Progress() const {
    if (!environment_.progress) return nullptr;
    const auto& progress = environment_.progress;
    return [progress](const IExamineItem& item, int ordinal) {
      progress(L"\r[" + std::to_wstring(ordinal) + L"] " + item.GetName() + L"…");
    };
  }

  // Moves the cursor past the progress line that was rewritten in place.
  void EndProgress() const {
    if (environment_.progress) environment_.progress(L"\n");
  }

  void Emit(const std::string& json, const std::wstring& text) const {
    environment_.out(command_.json ? json : Utf8FromWide(text));
  }

  // Returns the given code unchanged. For a stopped run it only adds the interruption note on
  // stderr.
  int Finish(int code, bool stopped) const {
    if (stopped) environment_.err(Utf8FromWide(L"已中断\n"));
    return code;
  }

  // In JSON mode the error document goes to stdout. The message and the usage text still go to
  // stderr.
  int Usage(const std::wstring& message) const {
    if (command_.json) environment_.out(ErrorJson(CliVerbName(command_.verb), message, kExitUsage));
    environment_.err(Utf8FromWide(message + L"\n" + CliUsageText()));
    return kExitUsage;
  }

  int Fail(const std::wstring& message) const {
    if (command_.json) environment_.out(ErrorJson(CliVerbName(command_.verb), message, kExitFailure));
    environment_.err(Utf8FromWide(message + L"\n"));
    return kExitFailure;
  }

  const CliCommand& command_;
  const CliEnvironment& environment_;
};

}  // namespace

int RunCli(const std::vector<std::wstring>& arguments, const CliEnvironment& environment) {
  const ParsedCommandLine parsed = ParseCliArguments(arguments);
  if (!parsed.command) {
    if (parsed.json) environment.out(ErrorJson(L"", parsed.error, kExitUsage));
    environment.err(Utf8FromWide(parsed.error + L"\n" + CliUsageText()));
    return kExitUsage;
  }
  return CliRun(*parsed.command, environment).Run();
}

}  // namespace velamen
