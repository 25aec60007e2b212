/*
 * Implements the reporting object. The setters convert wide text to UTF-8 into one pending
 * UsageRecord. Send formats that record, clears its fields, and tries the collector before falling
 * back to the outbox.
 */
#include "suite/dureviv/UsageReportObject.h"

#include "suite/dureviv/UsageTransport.h"

namespace velamen::dureviv {
namespace {

// On null or invalid text, out is left unchanged.
HRESULT SetText(const wchar_t* text, std::string* out) {
  std::optional<std::string> utf8 = ToUtf8(text);
  if (!utf8) return E_INVALIDARG;
  *out = std::move(*utf8);
  return S_OK;
}

}  // namespace

HRESULT UsageReportObject::SetProductId(const wchar_t* product) { return SetText(product, &record_.product); }

HRESULT UsageReportObject::SetChannelId(const wchar_t* channel) { return SetText(channel, &record_.channel); }

HRESULT UsageReportObject::AddField(const wchar_t* name, const wchar_t* value, DWORD flags) {
  if (flags != 0) return E_INVALIDARG;
  std::optional<std::string> utf8Name = ToUtf8(name);
  std::optional<std::string> utf8Value = ToUtf8(value);
  // An empty name is refused, but an empty value is accepted.
  if (!utf8Name || utf8Name->empty() || !utf8Value) return E_INVALIDARG;
  record_.fields.insert_or_assign(std::move(*utf8Name), std::move(*utf8Value));
  return S_OK;
}

HRESULT UsageReportObject::Send(DWORD timeoutMs) {
  SYSTEMTIME now;
  ::GetSystemTime(&now);
  const std::string line = FormatUsageLine(record_, now);
  // Only the fields are cleared, so product and channel carry over to the next record.
  record_.fields.clear();

  const std::wstring url = CollectorUrl();
  // A record the collector accepted is not also written to the outbox.
  if (!url.empty() && PostToCollector(url, line, timeoutMs)) return S_OK;
  if (!AppendToOutbox(line)) return E_FAIL;
  // With no collector, the outbox is the intended destination, so storing there is full success.
  // With a collector configured, S_FALSE reports that the post failed.
  return url.empty() ? S_OK : S_FALSE;
}

}  // namespace velamen::dureviv
