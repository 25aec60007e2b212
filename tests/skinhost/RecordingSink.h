#pragma once
// An event sink that records every event it hears (it lives on the test's stack).

#include <string>
#include <vector>

#include "suite/skinhost/SkinHost.h"

namespace velamen::skinhost::test {

struct HeardEvent {
  UINT message;
  WPARAM wParam;
  LONG item;  // WM_NOTIFY only
  LONG code;  // WM_NOTIFY only
  LONG group;
  LONG sourceId;
  std::wstring name;  // named events only
};

class RecordingSink final : public ISiteEvents {
 public:
  HRESULT __stdcall QueryInterface(REFIID iid, void** out) override {
    *out = (iid == IID_IUnknown || iid == DIID_Isite_events) ? static_cast<ISiteEvents*>(this) : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG __stdcall AddRef() override { return ++refs; }
  ULONG __stdcall Release() override { return --refs; }
  LONG __stdcall OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, ISkinElement* source) override {
    HeardEvent e{message, wParam, 0, 0, 0, source ? source->GetId() : -1, L""};
    if (message == WM_NOTIFY) {
      const auto* record = reinterpret_cast<const SkinNotify*>(lParam);
      e.item = record->item;
      e.code = record->code;
      e.group = record->group;
    }
    if (message == kSkinNamedEvent) e.name = reinterpret_cast<const SkinNamedEvent*>(lParam)->name;
    heard.push_back(e);
    return message == WM_NOTIFY && e.code == kTabSelChanging ? vetoChanging : 0;
  }
  std::vector<HeardEvent> heard;
  LONG vetoChanging = 0;
  ULONG refs = 1;  // lives on the test's stack
};

}  // namespace velamen::skinhost::test
