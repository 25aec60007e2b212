// Answers the installer tests' questions about the Windows side: windows of
// the installed suite, the installer's pages, shortcuts and named objects.
// Every wait polls until its condition holds or its time runs out.
//
//   installer_probe window <class|-> <title|-> <seconds>
//       waits for a top-level window (shown or hidden, as the tray's is);
//       prints the full path of the program that made it
//   installer_probe no-window <class|-> <title|->
//       exits 0 when no such top-level window exists
//   installer_probe page <title prefix> <previous page text|-> <seconds>
//       waits for the installer's dialog to show a page other than the
//       previous one with its Next button enabled; prints the page's text;
//       exits 2 once the dialog is gone after a previous page
//   installer_probe click <title prefix> <control id>
//       presses a button of the installer's dialog
//   installer_probe rect <title prefix>
//       prints the dialog's "left top right bottom" on the screen
//   installer_probe hold <file> <event name>
//       keeps the file open, sharing neither writes nor deletion, and says
//       "held" until the event is set (by signal) or 90 s have passed
//   installer_probe signal <event name>
//       sets the event a hold waits for
//   installer_probe shortcut <.lnk path>
//       prints the shortcut's target
//   installer_probe mutex-gone <name> <seconds>
//       waits until no object of that name exists
//
// Exit codes: 0 done, 1 the wait ran out or the answer is no, 2 the dialog
// ended, 64 bad usage.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>

#include "common/ComPtr.h"
#include "common/UniqueHandle.h"
#include "common/Utf8Text.h"

namespace {

constexpr DWORD kPollMs = 50;
constexpr int kNo = 1;
constexpr int kEnded = 2;
constexpr int kUsage = 64;
// The installer's dialog: the page's header title, or on the welcome and
// finish pages the large title of the inner page.
constexpr int kHeaderTitleId = 1037;
constexpr int kWelcomeTitleId = 1201;
constexpr int kNextButtonId = 1;
constexpr DWORD kHoldLimitMs = 90000;

bool WaitFor(double seconds, const std::function<bool()>& done) {
  const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
  for (;;) {
    if (done()) return true;
    if (::GetTickCount64() >= end) return false;
    ::Sleep(kPollMs);
  }
}

const wchar_t* OrNull(const wchar_t* text) { return std::wcscmp(text, L"-") == 0 ? nullptr : text; }

std::wstring WindowText(HWND window) {
  wchar_t text[512] = {};
  ::GetWindowTextW(window, text, ARRAYSIZE(text));
  return text;
}

std::wstring ProcessPathOf(HWND window) {
  DWORD processId = 0;
  ::GetWindowThreadProcessId(window, &processId);
  velamen::ScopedHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  wchar_t path[MAX_PATH] = {};
  DWORD size = ARRAYSIZE(path);
  if (!process || !::QueryFullProcessImageNameW(process.get(), 0, path, &size)) return {};
  return path;
}

struct DialogSearch {
  const std::wstring* titlePrefix;
  HWND found;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<DialogSearch*>(parameter);
  wchar_t className[64] = {};
  ::GetClassNameW(window, className, ARRAYSIZE(className));
  if (!::IsWindowVisible(window) || std::wcscmp(className, L"#32770") != 0) return TRUE;
  if (WindowText(window).rfind(*search->titlePrefix, 0) != 0) return TRUE;
  search->found = window;
  return FALSE;
}

// The installer's main dialog: a visible dialog whose title starts so.
HWND InstallerDialog(const std::wstring& titlePrefix) {
  DialogSearch search{&titlePrefix, nullptr};
  ::EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

BOOL CALLBACK ReadWelcomeTitle(HWND child, LPARAM parameter) {
  if (::GetDlgCtrlID(child) != kWelcomeTitleId || !::IsWindowVisible(child)) return TRUE;
  *reinterpret_cast<std::wstring*>(parameter) = WindowText(child);
  return FALSE;
}

// The text that names the page the dialog shows now.
std::wstring PageText(HWND dialog) {
  const HWND header = ::GetDlgItem(dialog, kHeaderTitleId);
  if (header != nullptr && ::IsWindowVisible(header) && !WindowText(header).empty()) return WindowText(header);
  std::wstring text;
  ::EnumChildWindows(dialog, ReadWelcomeTitle, reinterpret_cast<LPARAM>(&text));
  return text;
}

void PrintLine(const std::wstring& text) {
  // UTF-8, so that the shell compares page texts in any language.
  std::printf("%s\n", velamen::Utf8FromWide(text).c_str());
}

int Window(const wchar_t* className, const wchar_t* title, double seconds) {
  HWND window = nullptr;
  if (!WaitFor(seconds, [&] {
        window = ::FindWindowW(className, title);
        return window != nullptr;
      })) {
    return kNo;
  }
  PrintLine(ProcessPathOf(window));
  return 0;
}

int Page(const std::wstring& titlePrefix, const wchar_t* previous, double seconds) {
  std::wstring text;
  bool ended = false;
  if (!WaitFor(seconds, [&] {
        const HWND dialog = InstallerDialog(titlePrefix);
        ended = dialog == nullptr && previous != nullptr;
        if (dialog == nullptr) return ended;
        text = PageText(dialog);
        const HWND next = ::GetDlgItem(dialog, kNextButtonId);
        return !text.empty() && (previous == nullptr || text != previous) && next != nullptr &&
               ::IsWindowEnabled(next);
      })) {
    return kNo;
  }
  if (ended) return kEnded;
  PrintLine(text);
  return 0;
}

int Click(const std::wstring& titlePrefix, int controlId) {
  const HWND dialog = InstallerDialog(titlePrefix);
  const HWND button = dialog != nullptr ? ::GetDlgItem(dialog, controlId) : nullptr;
  if (button == nullptr) return kNo;
  // Posted: the press may open the next page or end the installer.
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  return 0;
}

int Rect(const std::wstring& titlePrefix) {
  const HWND dialog = InstallerDialog(titlePrefix);
  RECT rect{};
  if (dialog == nullptr || !::GetWindowRect(dialog, &rect)) return kNo;
  std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
  return 0;
}

int Hold(const wchar_t* path, const wchar_t* eventName) {
  velamen::ScopedHandle release(::CreateEventW(nullptr, TRUE, FALSE, eventName));
  velamen::ScopedHandle file(
      ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!release || !file) return kNo;
  std::printf("held\n");
  std::fflush(stdout);
  return ::WaitForSingleObject(release.get(), kHoldLimitMs) == WAIT_OBJECT_0 ? 0 : kNo;
}

int Signal(const wchar_t* eventName) {
  velamen::ScopedHandle release(::OpenEventW(EVENT_MODIFY_STATE, FALSE, eventName));
  return release && ::SetEvent(release.get()) ? 0 : kNo;
}

int Shortcut(const wchar_t* path) {
  if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return kNo;
  int result = kNo;
  {
    velamen::ComPtr<IShellLinkW> link;
    velamen::ComPtr<IPersistFile> file;
    wchar_t target[MAX_PATH] = {};
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                     reinterpret_cast<void**>(link.Put()))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()))) &&
        SUCCEEDED(file->Load(path, STGM_READ)) &&
        SUCCEEDED(link->GetPath(target, ARRAYSIZE(target), nullptr, SLGP_RAWPATH))) {
      PrintLine(target);
      result = 0;
    }
  }
  ::CoUninitialize();
  return result;
}

int MutexGone(const wchar_t* name, double seconds) {
  return WaitFor(seconds, [&] {
           velamen::ScopedHandle mutex(::OpenMutexW(SYNCHRONIZE, FALSE, name));
           return !mutex;
         })
             ? 0
             : kNo;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"window" && argc == 5) return Window(OrNull(argv[2]), OrNull(argv[3]), _wtof(argv[4]));
  if (command == L"no-window" && argc == 4) return ::FindWindowW(OrNull(argv[2]), OrNull(argv[3])) ? kNo : 0;
  if (command == L"page" && argc == 5) return Page(argv[2], OrNull(argv[3]), _wtof(argv[4]));
  if (command == L"click" && argc == 4) return Click(argv[2], _wtoi(argv[3]));
  if (command == L"rect" && argc == 3) return Rect(argv[2]);
  if (command == L"hold" && argc == 4) return Hold(argv[2], argv[3]);
  if (command == L"signal" && argc == 3) return Signal(argv[2]);
  if (command == L"shortcut" && argc == 3) return Shortcut(argv[2]);
  if (command == L"mutex-gone" && argc == 4) return MutexGone(argv[2], _wtof(argv[3]));
  std::fprintf(stderr, "usage: see the header of InstallerProbe.cpp\n");
  return kUsage;
}
