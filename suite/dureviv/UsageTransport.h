#pragma once
// Where sent usage records go. The outbox, usage-outbox.jsonl in the QorSafe
// data folder (suite/localdata/QorSafeDataFolder.h), holds every record that
// has not reached a collector: all records while no collector is configured,
// and those whose POST failed.
// A record the collector accepted (HTTP 2xx) is not written to the outbox, so
// the outbox is exactly the backlog still to be delivered.

#include <windows.h>

#include <string>

namespace velamen::dureviv {

inline constexpr wchar_t kOutboxFileName[] = L"usage-outbox.jsonl";

// Appends one complete line with a single WriteFile on a handle opened for
// FILE_APPEND_DATA only, so lines of concurrent writers (other threads or
// suite processes) never interleave.
bool AppendToOutbox(const std::string& line);

// The configured collector address; empty when none.
std::wstring CollectorUrl();

// POSTs body as application/json; true on an HTTP 2xx answer within timeoutMs.
bool PostToCollector(const std::wstring& url, const std::string& body, DWORD timeoutMs);

// libcurl's process-wide state, held while any reporting object exists.
void AcquireNetwork();
void ReleaseNetwork();

}  // namespace velamen::dureviv
