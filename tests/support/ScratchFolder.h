#pragma once
// A fresh empty folder under the temporary folder, removed with everything
// in it when the object goes away.

#include <filesystem>
#include <string>

namespace velamen::test {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::wstring Child(const std::wstring& relative) const { return (path_ / relative).wstring(); }

  // Writes bytes to a file below the folder, creating its parent folders.
  void WriteFile(const std::wstring& relative, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

}  // namespace velamen::test
