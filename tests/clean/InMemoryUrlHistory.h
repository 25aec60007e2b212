#pragma once
// A URL history held in memory: deleting an address removes it and records
// the call (an address may be deleted in more than one spelling).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clean/UrlHistory.h"

namespace velamen::test {

class InMemoryUrlHistory final : public IUrlHistory {
 public:
  explicit InMemoryUrlHistory(std::vector<std::wstring> urls) : urls(std::move(urls)) {}

  void Enumerate(const std::function<bool(const UrlHistoryEntry&)>& onEntry) override {
    for (const std::wstring& url : urls) {
      if (!onEntry(UrlHistoryEntry{url, {}})) return;
    }
  }
  void DeleteUrl(const std::wstring& url) override {
    deleted->push_back(url);
    std::erase(urls, url);
  }

  std::vector<std::wstring> urls;
  // Shared, to be read after the item that owns the history is gone.
  std::shared_ptr<std::vector<std::wstring>> deleted = std::make_shared<std::vector<std::wstring>>();
};

}  // namespace velamen::test
