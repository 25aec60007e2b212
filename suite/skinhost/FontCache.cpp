/*
 * Maps a FontSpec to a GDI font. The comma-separated face list resolves to the first installed
 * name, and fonts are cached by resolved face, pixel size, bold and underline. Both maps sit under
 * one mutex, and no font is ever deleted.
 */
#include "suite/skinhost/FontCache.h"

#include <map>
#include <mutex>
#include <tuple>

#include "common/UniqueHandle.h"

namespace velamen::skinhost {

namespace {

// Any match sets the flag; returning 0 stops the enumeration at the first match.
int CALLBACK FoundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool IsInstalled(const std::wstring& face) {
  // A name too long to fit lfFaceName with its terminator counts as not installed. The zeroed
  // query supplies that terminator after the copy.
  if (face.empty() || face.size() >= LF_FACESIZE) return false;
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  face.copy(query.lfFaceName, face.size());
  bool found = false;
  ScopedGetDc screen(nullptr);
  ::EnumFontFamiliesExW(screen.get(), &query, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

// Only spaces are trimmed; an all-space name becomes empty.
std::wstring Trim(std::wstring s) {
  const size_t first = s.find_first_not_of(L' ');
  const size_t last = s.find_last_not_of(L' ');
  return first == std::wstring::npos ? std::wstring() : s.substr(first, last - first + 1);
}

struct Cache {
  std::mutex lock;  // fonts may be measured from any window's thread
  std::map<std::wstring, std::wstring> faces;
  std::map<std::tuple<std::wstring, int, bool, bool>, ScopedFont> fonts;
};

Cache& TheCache() {
  static Cache* cache = new Cache;  // lives to process exit: fonts stay valid for late paints
  return *cache;
}

}  // namespace

// An empty entry never becomes first, so first is the first non-empty name. With " Foo , Bar" and
// neither installed, the result is "Foo"; an empty list gives "Tahoma".
std::wstring ResolveFace(const std::wstring& fontList) {
  std::wstring first;
  size_t start = 0;
  while (start <= fontList.size()) {
    const size_t comma = fontList.find(L',', start);
    const std::wstring face = Trim(fontList.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
    if (first.empty()) first = face;
    if (IsInstalled(face)) return face;
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  return first.empty() ? L"Tahoma" : first;
}

HFONT FontFor(const FontSpec& font) {
  Cache& cache = TheCache();
  std::lock_guard guard(cache.lock);
  auto face = cache.faces.find(font.fonts);
  if (face == cache.faces.end()) face = cache.faces.emplace(font.fonts, ResolveFace(font.fonts)).first;
  // The key uses the resolved face, so two lists that resolve to the same face share their fonts.
  const auto key = std::make_tuple(face->second, font.pixels, font.bold, font.underline);
  auto it = cache.fonts.find(key);
  if (it != cache.fonts.end()) return it->second.get();
  LOGFONTW lf{};
  // A negative height asks for a character height in pixels rather than a cell height.
  lf.lfHeight = -font.pixels;
  lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  lf.lfUnderline = font.underline;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = CLEARTYPE_QUALITY;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  face->second.copy(lf.lfFaceName, std::min<size_t>(face->second.size(), LF_FACESIZE - 1));
  // A failed creation is cached too, and null is returned for that key from then on.
  ScopedFont created(::CreateFontIndirectW(&lf));
  const HFONT handle = created.get();
  cache.fonts.emplace(key, std::move(created));
  return handle;
}

}  // namespace velamen::skinhost
