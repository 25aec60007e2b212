/*
 * Reads an extension's declared version. A manifest.json is read directly. A Firefox .xpi package
 * is loaded whole into memory and opened by minizip through in-memory callbacks, and its
 * manifest.json is extracted and parsed with JsonCpp. Also lists a folder's subfolders as
 * normalized paths, which the status rule searches for each profile's copy.
 */
#include "antitrack/ExtensionVersion.h"

#include <windows.h>

#include <json/json.h>
#include <minizip/unzip.h>

#include <cstring>
#include <memory>

#include "antitrack/AnsiText.h"
#include "common/UniqueHandle.h"
#include "xml/XmlFileReader.h"

namespace velamen {
namespace {

// Manifests are a few kilobytes; anything near this is not one.
constexpr size_t kMaxManifestBytes = 4 * 1024 * 1024;
constexpr unsigned kEntryChunkBytes = 20480;

// minizip reads the archive through these callbacks from memory.
struct MemoryStream {
  const std::string* bytes;
  size_t position = 0;
};

// The opaque value minizip passes here is the MemoryStream itself, so it becomes the stream handed
// to every other callback.
voidpf ZCALLBACK OpenMemory(voidpf opaque, const char*, int) { return opaque; }

uLong ZCALLBACK ReadMemory(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* memory = static_cast<MemoryStream*>(stream);
  const size_t left = memory->bytes->size() - memory->position;
  // Reads past the end are cut short: with 100 bytes, position 90 and a request for 20, 10 bytes
  // are copied.
  const size_t count = size < left ? size : left;
  std::memcpy(buffer, memory->bytes->data() + memory->position, count);
  memory->position += count;
  return static_cast<uLong>(count);
}

uLong ZCALLBACK WriteMemory(voidpf, voidpf, const void*, uLong) { return 0; }

long ZCALLBACK TellMemory(voidpf, voidpf stream) {
  return static_cast<long>(static_cast<MemoryStream*>(stream)->position);
}

long ZCALLBACK SeekMemory(voidpf, voidpf stream, uLong offset, int origin) {
  auto* memory = static_cast<MemoryStream*>(stream);
  size_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = memory->position; break;
    case ZLIB_FILEFUNC_SEEK_END: base = memory->bytes->size(); break;
    default: return -1;
  }
  // offset is unsigned, so a seek only goes forward from its base, and a seek past the end fails.
  // With 100 bytes, SEEK_END plus 0 lands at 100, while SEEK_END plus 1 returns -1.
  if (offset > memory->bytes->size() - base) return -1;
  memory->position = base + offset;
  return 0;
}

int ZCALLBACK CloseMemory(voidpf, voidpf) { return 0; }
int ZCALLBACK ErrorMemory(voidpf, voidpf) { return 0; }

struct ArchiveCloser {
  void operator()(unzFile archive) const { unzClose(archive); }
};
using ScopedArchive = std::unique_ptr<void, ArchiveCloser>;

}  // namespace

std::wstring VersionFromManifest(std::string_view json) {
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  // A parse error, or a root that is an array or a scalar, gives an empty version.
  if (!reader->parse(json.data(), json.data() + json.size(), &root, nullptr) || !root.isObject()) return {};
  const Json::Value& version = root["version"];
  return version.isString() ? WideFromAnsi(version.asString()) : std::wstring();
}

bool ReadArchiveEntry(const std::string& archive, const char* entryName, std::string* entry) {
  MemoryStream stream{&archive};
  zlib_filefunc_def functions = {OpenMemory,  ReadMemory,  WriteMemory, TellMemory,
                                 SeekMemory,  CloseMemory, ErrorMemory, &stream};
  const ScopedArchive zip(unzOpen2("package", &functions));
  if (!zip) return false;
  // 2: names compared without regard to case.
  if (unzLocateFile(zip.get(), entryName, 2) != UNZ_OK || unzOpenCurrentFile(zip.get()) != UNZ_OK) return false;
  // The bytes gather here and reach `entry` only after the close's check passes, so a failure
  // leaves the caller's string as it was.
  std::string bytes;
  char chunk[kEntryChunkBytes];
  // got keeps the last read's result: 0 at the entry's end, or negative on a read error. A
  // negative value fails the call even when the close succeeds.
  int got = 0;
  while ((got = unzReadCurrentFile(zip.get(), chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<size_t>(got));
  // The close checks the entry's CRC once it was read to its end.
  if (unzCloseCurrentFile(zip.get()) != UNZ_OK || got < 0) return false;
  *entry = std::move(bytes);
  return true;
}

std::wstring ReadExtensionVersion(ExtensionKind kind, const std::wstring& path) {
  if (kind == ExtensionKind::kExtensionFolder) {
    const std::optional<std::string> manifest = ReadFileBytes(path, kMaxManifestBytes);
    return manifest ? VersionFromManifest(*manifest) : std::wstring();
  }
  if (kind != ExtensionKind::kAddonPackage) return {};
  // The limit is one below kMaxAddonPackageBytes, so a package of exactly that size is not read.
  const std::optional<std::string> package = ReadFileBytes(path, kMaxAddonPackageBytes - 1);
  std::string manifest;
  if (!package || !ReadArchiveEntry(*package, "manifest.json", &manifest)) return {};
  return VersionFromManifest(manifest);
}

std::vector<std::wstring> ListSubfolders(std::wstring folder) {
  // A separator is added unless one is already there. An empty folder is left as it is, so the
  // search pattern becomes "*" in the current directory.
  if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  std::vector<std::wstring> folders;
  WIN32_FIND_DATAW found;
  const ScopedFindHandle find(::FindFirstFileW((folder + L"*").c_str(), &found));
  if (!find) return folders;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const DWORD attributes = found.dwFileAttributes;
    // Files are skipped, and so are reparse points such as junctions and symbolic links to
    // folders.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) continue;
    std::wstring path = folder + name;
    // Example: folder "C:\Data\Ext\" and name "Abc" give "c:/data/ext/abc"; only the ASCII letters
    // A-Z change case.
    for (wchar_t& c : path) {
      if (c == L'\\') c = L'/';
      if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    folders.push_back(std::move(path));
  } while (::FindNextFileW(find.get(), &found));
  return folders;
}

}  // namespace velamen
