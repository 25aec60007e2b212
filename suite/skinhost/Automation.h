#pragma once
// Automation for tests: a window's element tree as text and clicks by index
// path, carried by WM_COPYDATA so that it works across processes.
//
// Request: WM_COPYDATA to the host window, wParam = the window that takes the
// answer, dwData = kSnapshotRequest (no payload) or kClickRequest (payload:
// the UTF-16 path). A snapshot is answered by WM_COPYDATA to wParam with
// dwData = kSnapshotReply and one line per element:
//   depth \t path \t kind \t id \t style \t check \t shown \t l \t t \t r \t b \t image \t text
// (screen pixels; '\\', '\t' and '\n' in texts escaped as \\, \t, \n).

#include <windows.h>

#include <string>
#include <vector>

#include "suite/skinhost/SkinHost.h"

namespace velamen::skinhost {

class HostWindow;

inline constexpr ULONG_PTR kSnapshotRequest = 0x534B4831;  // "SKH1"
inline constexpr ULONG_PTR kClickRequest = 0x534B4832;
inline constexpr ULONG_PTR kSnapshotReply = 0x534B4833;

bool IsAutomationRequest(const COPYDATASTRUCT* data);
LRESULT AnswerAutomationRequest(HostWindow& host, HWND replyTo, const COPYDATASTRUCT* data);

struct SnapshotEntry {
  SkinElementInfo info{};
  std::wstring kind;
  std::wstring text;
  std::wstring image;
  std::wstring path;
};

std::wstring SerializeSnapshot(const std::vector<SnapshotEntry>& entries);
// False when a line is malformed.
bool ParseSnapshot(const std::wstring& text, std::vector<SnapshotEntry>* entries);

// The engine's ISkinAutomation (a process-wide object without state).
ISkinAutomation* TheAutomation();

}  // namespace velamen::skinhost
