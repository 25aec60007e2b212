/*
 * Each call makes a fresh URL history service inside its own COM apartment scope, and the service
 * is released before the apartment because it was declared later. Enumerate turns each STATURL
 * into a UrlHistoryEntry and frees the COM-allocated strings at once. Its callback can end the
 * walk.
 */
#include "clean/SystemUrlHistory.h"

#include <shlguid.h>
#include <urlhist.h>

#include "clean/ComApartment.h"
#include "common/ComPtr.h"

namespace velamen {
namespace {

// Null when the service cannot be created; callers then do nothing.
ComPtr<IUrlHistoryStg2> MakeService() {
  ComPtr<IUrlHistoryStg2> service;
  if (FAILED(::CoCreateInstance(CLSID_CUrlHistory, nullptr, CLSCTX_INPROC_SERVER, IID_IUrlHistoryStg2,
                                service.PutVoid()))) {
    return nullptr;
  }
  return service;
}

// The strings of a STATURL belong to whoever asked for it.
void FreeStrings(STATURL& entry) {
  ::CoTaskMemFree(entry.pwcsUrl);
  ::CoTaskMemFree(entry.pwcsTitle);
  // Nulled so that calling FreeStrings again on the same entry frees nothing twice.
  entry.pwcsUrl = nullptr;
  entry.pwcsTitle = nullptr;
}

}  // namespace

void CSystemUrlHistory::Enumerate(const std::function<bool(const UrlHistoryEntry&)>& onEntry) {
  const ComApartment apartment;
  const ComPtr<IUrlHistoryStg2> service = MakeService();
  if (!service) return;
  ComPtr<IEnumSTATURL> entries;
  if (service->EnumUrls(entries.Put()) != S_OK || !entries) return;
  for (;;) {
    STATURL entry{};
    entry.cbSize = sizeof(entry);
    ULONG fetched = 0;
    // Anything other than S_OK with exactly one entry fetched ends the walk, including the end of
    // the list. The entry is freed in case Next filled part of it.
    if (entries->Next(1, &entry, &fetched) != S_OK || fetched != 1) {
      FreeStrings(entry);
      return;
    }
    UrlHistoryEntry found;
    // A null URL leaves url empty, while the visit time is still copied.
    if (entry.pwcsUrl != nullptr) found.url = entry.pwcsUrl;
    found.lastVisited = entry.ftLastVisited;
    FreeStrings(entry);
    if (!onEntry(found)) return;
  }
}

void CSystemUrlHistory::DeleteUrl(const std::wstring& url) {
  const ComApartment apartment;
  // The delete result is ignored; if the service cannot be made, nothing is deleted.
  if (const ComPtr<IUrlHistoryStg2> service = MakeService()) service->DeleteUrl(url.c_str(), 0);
}

}  // namespace velamen
