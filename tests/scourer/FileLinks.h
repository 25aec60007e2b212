#pragma once
// Links (reparse points) in scratch folders, for tests that check nothing is
// followed through them. On Windows a folder link is a junction and a file
// link a symbolic link; under Wine, which makes neither, both are symbolic
// links of the host, which Wine shows as links. Links are removed (as links)
// when the object goes, before the scratch folders holding them: a folder
// removal that went through a link would empty its target.

#include <string>
#include <vector>

namespace velamen::test {

class FileLinks {
 public:
  FileLinks() = default;
  ~FileLinks();
  FileLinks(const FileLinks&) = delete;
  FileLinks& operator=(const FileLinks&) = delete;

  // False when no link could be made here.
  bool MakeFolderLink(const std::wstring& link, const std::wstring& target);
  bool MakeFileLink(const std::wstring& link, const std::wstring& target);

 private:
  struct Link {
    std::wstring path;
    bool hostLink;
  };
  std::vector<Link> links_;
};

}  // namespace velamen::test
