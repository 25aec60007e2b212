#pragma once
// The reporting object behind kClsidUsageReport: collects the fields of one
// record and hands the finished record to the transport (UsageTransport.h).
// Made by CreateReportObject, given back through DestroyReportObject.

#include "suite/dureviv/ComObject.h"
#include "suite/dureviv/DurevivContract.h"
#include "suite/dureviv/UsageRecord.h"

namespace velamen::dureviv {

class UsageReportObject final : public ComObject<IUsageReport, kClsidUsageReport> {
 public:
  HRESULT __stdcall SetProductId(const wchar_t* product) override;
  HRESULT __stdcall SetChannelId(const wchar_t* channel) override;
  HRESULT __stdcall AddField(const wchar_t* name, const wchar_t* value, DWORD flags) override;
  // S_OK: accepted by the collector, or stored in the outbox when no collector
  // is configured. S_FALSE: the collector failed; the record waits in the
  // outbox. E_FAIL: the record could be neither posted nor stored.
  HRESULT __stdcall Send(DWORD timeoutMs) override;

 private:
  UsageRecord record_;
};

}  // namespace velamen::dureviv
