/*
 * Reads a file's fixed version block through the version library binding. It asks for the block's
 * size first, then fills a buffer of that size and picks the fixed part out of it. It then formats
 * the result as text, using this program's own file when the path is null.
 */
#include "common/FileVersion.h"

#include <vector>

#include "common/ModulePath.h"
#include "common/VersionApi.h"
#include "common/VersionText.h"

namespace velamen {

bool ReadFixedFileVersion(const wchar_t* path, VS_FIXEDFILEINFO* info) {
  const VersionApi& api = GetVersionApi();
  if (!api.ok() || path == nullptr) return false;
  DWORD ignored = 0;
  const DWORD size = api.getFileVersionInfoSize(path, &ignored);
  // A size of 0 means the file has no version resource or cannot be read.
  if (size == 0) return false;
  std::vector<BYTE> block(size);
  return api.getFileVersionInfo(path, 0, size, block.data()) && QueryFixedVersion(block.data(), info);
}

std::wstring GetFileVersionText(const wchar_t* path) {
  const std::wstring own = path == nullptr ? ModuleFilePath() : std::wstring();
  VS_FIXEDFILEINFO info = {};
  if (!ReadFixedFileVersion(path != nullptr ? path : own.c_str(), &info)) return L"0.0.0.0";
  return FormatFileVersion(info);
}

}  // namespace velamen
