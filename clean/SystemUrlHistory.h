#pragma once
// The system's URL history service (CLSID_CUrlHistory, IUrlHistoryStg2).
// Each call enters COM on the calling thread, makes the service, and lets it
// go again before it returns; a service that answers with failures lists
// nothing and deletes nothing.

#include "clean/UrlHistory.h"

namespace velamen {

class CSystemUrlHistory final : public IUrlHistory {
 public:
  void Enumerate(const std::function<bool(const UrlHistoryEntry&)>& onEntry) override;
  void DeleteUrl(const std::wstring& url) override;
};

}  // namespace velamen
