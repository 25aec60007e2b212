/*
 * Loads the network library at most once and binds its four entries by export number; any export
 * that is missing stays null.
 */
#include "antitrack/NetBaseLibrary.h"

#include <windows.h>

namespace velamen {
namespace {

template <typename Fn>
void Bind(HMODULE module, WORD ordinal, Fn* entry) {
  *entry = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, MAKEINTRESOURCEA(ordinal))));
}

}  // namespace

const NetBaseEntries& NetBaseLibrary::Entries() {
  std::call_once(bound_, [this] {
    // A failed or absent loader leaves every entry null, and call_once makes that outcome final.
    if (load_) module_ = load_(path_);
    if (!module_) return;
    Bind(module_.get(), 0, &entries_.cleanup);
    Bind(module_.get(), 4, &entries_.init);
    Bind(module_.get(), 6, &entries_.perform);
    Bind(module_.get(), 11, &entries_.setOption);
  });
  return entries_;
}

}  // namespace velamen
