/*
 * Merges resource documents into maps keyed by name, with later entries replacing earlier ones,
 * and answers lookups from those maps. MergeNode walks a document's children by element name and
 * recurses into includes with a depth count. For images it only checks that the file exists and
 * records its path. Image decodes that file on first request, under the shared lock, and keeps the
 * bitmap.
 */
#include "suite/skinhost/ResourceStore.h"

#include <cwchar>
#include <mutex>

#include "suite/skinhost/Dpi.h"
#include "suite/skinhost/ImageDecoder.h"

namespace velamen::skinhost {

namespace {

// Depth 0 is the merged document itself, so eight levels of include are accepted. A file that
// includes itself fails here instead of recursing without end.
constexpr int kMaxIncludeDepth = 8;

bool Flag(const XmlNode& node, std::wstring_view name, bool fallback) {
  const std::wstring* value = node.Attribute(name);
  if (!value) return fallback;
  // Only these three spellings are true; any other value that is present, "TRUE" included, is
  // false.
  return *value == L"1" || *value == L"true" || *value == L"yes";
}

// Reads count comma-separated integers in base 0, so hex is accepted. Spaces may follow each
// number, and any text after the last one fails. Example: "4, 4,4 ,4" parses for count 4, while
// "4,4,4" fails at the missing comma.
bool ParseInts(const std::wstring& text, long* values, int count) {
  const wchar_t* p = text.c_str();
  for (int i = 0; i < count; ++i) {
    wchar_t* end = nullptr;
    values[i] = std::wcstol(p, &end, 0);
    if (end == p) return false;
    p = end;
    while (*p == L' ') ++p;
    if (i + 1 < count) {
      if (*p != L',') return false;
      ++p;
    }
  }
  return *p == L'\0';
}

bool IsAbsolute(const std::wstring& path) {
  // Only a drive letter ("C:") or a leading double backslash counts as absolute. Anything else is
  // joined to the document's folder.
  return path.size() > 1 && (path[1] == L':' || (path[0] == L'\\' && path[1] == L'\\'));
}

// One lock for every store: images are decoded seldom, and a store stays movable.
std::mutex& ImagesLock() {
  static std::mutex lock;
  return lock;
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

}  // namespace

bool ReadFileBytes(const std::wstring& path, std::string* bytes) {
  ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER size{};
  // Files over 16 MiB are refused. An empty file succeeds without any read. Otherwise a single
  // ReadFile must return the whole size.
  if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart > 16 * 1024 * 1024) return false;
  bytes->assign(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  return size.QuadPart == 0 ||
         (::ReadFile(file.get(), bytes->data(), static_cast<DWORD>(bytes->size()), &read, nullptr) &&
          read == bytes->size());
}

bool LoadXmlFile(const std::wstring& path, XmlNode* root, std::wstring* error) {
  std::string bytes;
  if (!ReadFileBytes(path, &bytes)) {
    *error = L"cannot read " + path;
    return false;
  }
  XmlParseResult parsed = ParseXml(DecodeXmlBytes(bytes));
  if (!parsed.ok) {
    *error = path + L": " + parsed.error;
    return false;
  }
  *root = std::move(parsed.root);
  return true;
}

bool ResourceStore::MergeFile(const std::wstring& path, std::wstring* error) {
  XmlNode root;
  return LoadXmlFile(path, &root, error) && Merge(root, FolderOf(path), error);
}

bool ResourceStore::Merge(const XmlNode& document, const std::wstring& folder, std::wstring* error) {
  return MergeNode(document, folder, 0, error);
}

bool ResourceStore::MergeNode(const XmlNode& document, const std::wstring& folder, int depth, std::wstring* error) {
  if (depth > kMaxIncludeDepth) {
    *error = L"includes nested too deeply";
    return false;
  }
  // Every document, included ones too, overwrites the version and name when it has them, so the
  // last one seen wins.
  if (const std::wstring* version = document.Attribute(L"version")) version_ = *version;
  if (const std::wstring* name = document.Attribute(L"name")) name_ = *name;
  for (const XmlNode& node : document.children) {
    // "key" is used before "name"; an element with neither gets an empty key, which every kind but
    // include rejects.
    const std::wstring key = node.AttributeOr(L"key", node.AttributeOr(L"name", L""));
    if (node.name == L"string") {
      if (key.empty()) return *error = L"a string without a key", false;
      strings_[key] = node.Attribute(L"value") ? *node.Attribute(L"value") : node.text;
    } else if (node.name == L"image") {
      const std::wstring* file = node.Attribute(L"file");
      if (key.empty() || !file) return *error = L"an image needs a key and a file", false;
      const std::wstring* file2x = node.Attribute(L"file2x");
      // The 2x file is taken only when it is given and ScaleDpi() exceeds 120. Its grid margins
      // are then doubled, so "4,4,4,4" becomes 8,8,8,8. A grid that does not parse stays all zero.
      const bool useLarge = file2x && ScaleDpi() > 120;
      std::wstring path = useLarge ? *file2x : *file;
      if (!IsAbsolute(path)) path = folder + path;
      if (!IsFile(path)) return *error = L"cannot find " + path, false;
      RECT grid{};
      long g[4];
      if (const std::wstring* text = node.Attribute(L"grid"); text && ParseInts(*text, g, 4)) {
        const long factor = useLarge ? 2 : 1;
        grid = RECT{g[0] * factor, g[1] * factor, g[2] * factor, g[3] * factor};
      }
      std::lock_guard<std::mutex> guard(ImagesLock());
      OwnedImage& entry = images_[key];
      // Resetting the entry drops any earlier bitmap and size under this key. Width and height
      // stay zero until Image decodes the file.
      entry = OwnedImage{};
      entry.file = std::move(path);
      entry.image.grid = grid;
    } else if (node.name == L"textstyle") {
      if (key.empty()) return *error = L"a text style without a name", false;
      TextStyle style;
      style.fonts = node.AttributeOr(L"font", kDefaultFonts);
      style.size = static_cast<int>(std::wcstol(node.AttributeOr(L"size", L"12").c_str(), nullptr, 10));
      // Sizes that are zero, negative, unparsable or above 200 fall back to 12.
      if (style.size <= 0 || style.size > 200) style.size = 12;
      if (auto color = ParseColor(node.AttributeOr(L"color", L""))) style.color = *color;
      style.bold = Flag(node, L"bold", false);
      style.underline = Flag(node, L"underline", false);
      style.wrap = Flag(node, L"wrap", false);
      style.vcenter = Flag(node, L"vcenter", true);
      const std::wstring align = node.AttributeOr(L"align", L"left");
      style.align = align == L"center" ? TextAlign::kCenter : align == L"right" ? TextAlign::kRight : TextAlign::kLeft;
      styles_[key] = style;
    } else if (node.name == L"value") {
      if (key.empty()) return *error = L"a value without a name", false;
      values_[key] = std::wcstol(node.AttributeOr(L"value", L"0").c_str(), nullptr, 0);
    } else if (node.name == L"include") {
      std::wstring path = node.AttributeOr(L"file", L"");
      if (!IsAbsolute(path)) path = folder + path;
      XmlNode included;
      // Elements with other names are skipped. An include resolves its path from the including
      // document's folder. An error inside an include stops the whole merge.
      if (!LoadXmlFile(path, &included, error) || !MergeNode(included, FolderOf(path), depth + 1, error)) return false;
    }
  }
  return true;
}

void ResourceStore::AddImage(const std::wstring& key, ScopedBitmap bitmap, int width, int height, RECT grid) {
  std::lock_guard<std::mutex> guard(ImagesLock());
  OwnedImage& entry = images_[key];
  entry.file.clear();
  // The handle is read before the move, because bitmap is empty afterwards. Clearing file keeps
  // Image from decoding over the added bitmap.
  entry.image = SkinImage{bitmap.get(), width, height, grid};
  entry.bitmap = std::move(bitmap);
}

const std::wstring* ResourceStore::String(std::wstring_view key) const {
  auto it = strings_.find(key);
  return it == strings_.end() ? nullptr : &it->second;
}

const SkinImage* ResourceStore::Image(std::wstring_view key) const {
  std::lock_guard<std::mutex> guard(ImagesLock());
  auto it = images_.find(key);
  if (it == images_.end()) return nullptr;
  OwnedImage& entry = it->second;
  if (!entry.file.empty()) {
    // Moving the path out and clearing it makes this the only decode attempt. After a failure the
    // key reads as no image from then on. Other image lookups wait while the decode runs.
    const std::wstring file = std::move(entry.file);
    entry.file.clear();
    if (DecodeImageFile(file, &entry.bitmap, &entry.image.width, &entry.image.height)) {
      entry.image.bitmap = entry.bitmap.get();
    }
  }
  return entry.image.bitmap != nullptr ? &entry.image : nullptr;
}

std::wstring ResourceStore::KeyOf(HBITMAP bitmap) const {
  std::lock_guard<std::mutex> guard(ImagesLock());
  for (const auto& [key, entry] : images_) {
    if (entry.image.bitmap == bitmap) return key;
  }
  return {};
}

TextStyle ResourceStore::Style(std::wstring_view name) const {
  auto it = styles_.find(name);
  if (it != styles_.end()) return it->second;
  // An unknown name falls back to the "default" style, and then to TextStyle{}.
  auto fallback = styles_.find(std::wstring_view(L"default"));
  return fallback != styles_.end() ? fallback->second : TextStyle{};
}

long ResourceStore::Value(std::wstring_view name, long fallback) const {
  auto it = values_.find(name);
  return it == values_.end() ? fallback : it->second;
}

std::wstring ResourceStore::ResolveText(const std::wstring& text) const {
  // Only text starting with "IDS_" is looked up, and an unknown key is returned unchanged.
  if (text.starts_with(L"IDS_")) {
    if (const std::wstring* value = String(text)) return *value;
  }
  return text;
}

}  // namespace velamen::skinhost
