#pragma once
// The catalog of the suite's binaries written by the build: one line per
// binary, "<sha-256 in hex>  <path relative to the suite folder>", as
// sha256sum prints it. It stands in for code signing (see suite/README.md).

#include <set>
#include <string>
#include <string_view>

namespace velamen::netbase {

// The catalog's file name, beside QorNetBase.dll in the suite folder.
constexpr wchar_t kCatalogFileName[] = L"SuiteCatalog.sha256";

class SuiteCatalog {
 public:
  // Lines that do not hold a 64-digit digest and a path are ignored.
  static SuiteCatalog Parse(std::string_view text);
  // Reads the catalog file; a missing or unreadable file lists nothing.
  static SuiteCatalog Load(const std::wstring& path);

  // 1 when the digest is listed; else 3 when a listed path has the same file
  // name (compared without case); else -1.
  int Verdict(const std::string& digestHex, const std::wstring& fileName) const;

  size_t size() const { return digests_.size(); }

 private:
  std::set<std::string> digests_;
  std::set<std::wstring> fileNames_;  // lower-case, without folders
};

// The final component of a path, lower-cased.
std::wstring LowerFileName(std::wstring_view path);

}  // namespace velamen::netbase
