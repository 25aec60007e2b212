#pragma once
// Links for the tests that prove a walk or a clean never goes through one.
//
// Each link is made with the system's own calls: a symbolic link, else a
// junction (folders only). Wine 8 can make neither (its CreateSymbolicLinkW
// answers success and makes nothing; FSCTL_SET_REPARSE_POINT is not
// supported) but shows a symbolic link of the host system inside its drives
// as a folder reparse point, and deletes through such a link as Windows does
// not. So where the system makes no link, the host's `ln -s` makes one: that
// is the Wine link the tests must survive. Every link made is removed when
// the object goes, as the link itself, before the scratch folders that hold
// it are emptied.

#include <string>
#include <vector>

namespace velamen::test {

enum class LinkKind {
  kNone,              // no link could be made
  kSymbolicLink,      // the system's symbolic link
  kJunction,          // the system's mount point (folders only)
  kHostSymbolicLink,  // the host's symbolic link under Wine
};

class TestLinks {
 public:
  TestLinks() = default;
  ~TestLinks();
  TestLinks(const TestLinks&) = delete;
  TestLinks& operator=(const TestLinks&) = delete;

  LinkKind LinkFolder(const std::wstring& link, const std::wstring& target);
  LinkKind LinkFile(const std::wstring& link, const std::wstring& target);

 private:
  struct Made {
    std::wstring path;
    LinkKind kind;
    bool folder;
  };
  LinkKind Remember(const std::wstring& link, LinkKind kind, bool folder);

  std::vector<Made> made_;
};

// True when a link the system made (not a host link) can be expected to be
// deleted as the link itself by a clean.
inline bool IsSystemLink(LinkKind kind) { return kind == LinkKind::kSymbolicLink || kind == LinkKind::kJunction; }

}  // namespace velamen::test
