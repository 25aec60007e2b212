#pragma once
// Assembles the privacy check's examination manager: the idle-protection
// examination, then the trace examination.

#include <windows.h>

#include <memory>

#include "clean/FileTraceEnvironment.h"
#include "clean/UrlHistory.h"
#include "examine/ExamineMgr.h"
#include "privacycheck/IdleProtection.h"

namespace velamen {

// What the privacy check reads and changes on the machine.
struct PrivacyCheckBackEnds {
  std::unique_ptr<IIdleProtection> idleProtection;
  FileTraceEnvironment fileTraces;
  std::unique_ptr<IUrlHistory> urlHistory;  // null: the system's service
};

// This machine's protections, folders and URL history.
PrivacyCheckBackEnds SystemPrivacyCheckBackEnds();

// `notifyWindow` is the page's notify window; it may be set later.
std::unique_ptr<CExamineMgr> MakePrivacyCheckMgr(PrivacyCheckBackEnds backEnds, HWND notifyWindow = nullptr);

}  // namespace velamen
