#pragma once
// Reads the targets of shell shortcuts (.lnk) with the shell's own link
// object, made once and loaded with one shortcut after another.
//
// Threads: used on one thread; it enters COM there for its lifetime.

#include <shobjidl.h>

#include <string>
#include <vector>

#include "clean/ComApartment.h"
#include "common/ComPtr.h"

namespace velamen {

class CShortcutReader {
 public:
  CShortcutReader();

  // The target path stored in the shortcut; empty when the shortcut cannot
  // be read or names no file-system path.
  std::wstring Target(const std::wstring& shortcutPath);

 private:
  ComApartment apartment_;
  ComPtr<IShellLinkW> link_;
  ComPtr<IPersistFile> file_;
  std::vector<wchar_t> buffer_;
};

}  // namespace velamen
