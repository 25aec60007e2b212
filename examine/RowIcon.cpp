/*
 * Resolves an item's image key: the skin's own image when it has one, else a soft-id PNG path
 * registered once with the UI root through a generated resource document; a registration that
 * fails is remembered as an empty key.
 */
#include "examine/RowIcon.h"

#include <windows.h>

#include "examine/ExamineItem.h"

namespace velamen {

namespace {

constexpr wchar_t kIconCacheFolder[] = L"\\Sweeper\\IconCache\\";
constexpr wchar_t kThemeSoftIconFolder[] = L"\\Config\\newui\\themes\\default\\SoftIcon\\SoftIcon\\";

bool FileExists(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A soft id names a file in a fixed folder: anything that could step out of it is refused.
bool IsPlainFileName(const std::wstring& name) {
  // Rejects separators, colons, wildcards, quotes and the dot names, so the folder plus id plus
  // ".png" cannot leave the chosen folder.
  return name.find_first_of(L"\\/:*?\"<>|") == std::wstring::npos && name != L"." && name != L"..";
}

}  // namespace

std::wstring SoftIconPath(const std::wstring& suiteFolder, const std::wstring& softId,
                          const std::function<bool(const std::wstring&)>& exists) {
  if (softId.empty() || !IsPlainFileName(softId)) return {};
  const std::wstring cached = suiteFolder + kIconCacheFolder + softId + L".png";
  // Only the cache path is checked; the theme path is returned as is, and RegisterFile finds out
  // whether it loads.
  if (exists(cached)) return cached;
  return suiteFolder + kThemeSoftIconFolder + softId + L".png";
}

std::wstring XmlAttributeText(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  for (const wchar_t c : text) {
    switch (c) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'"': out += L"&quot;"; break;
      case L'\'': out += L"&apos;"; break;
      default: out += c; break;
    }
  }
  return out;
}

std::wstring CRowIconResolver::KeyFor(const IExamineItem& item) {
  const std::wstring key = item.GetIcon();
  // Without a UI root nothing can be looked up or registered, so the icon key is returned as
  // given.
  if (!uiRoot_) return key;
  if (!key.empty() && uiRoot_->GetImage(key.c_str()) != nullptr) return key;
  const std::wstring path = SoftIconPath(suiteFolder_, item.GetSoftId(), &FileExists);
  return path.empty() ? std::wstring() : RegisterFile(path);
}

std::wstring CRowIconResolver::RegisterFile(const std::wstring& path) {
  if (const auto known = fileKeys_.find(path); known != fileKeys_.end()) return known->second;
  // Inserted empty before loading, so a path that fails stays empty and is not tried again.
  std::wstring& key = fileKeys_[path];
  ComPtr<IResourceDocument> document;
  // The path fills two attribute values, so its quotes, ampersands and angle brackets are escaped.
  const std::wstring quoted = XmlAttributeText(path);
  const std::wstring xml = L"<resources><image key=\"" + quoted + L"\" file=\"" + quoted + L"\"/></resources>";
  if (SUCCEEDED(uiRoot_->CreateObject(CLSID_ResourceDocument, IID_IResourceDocument, document.PutVoid())) &&
      SUCCEEDED(document->LoadText(xml.c_str())) && SUCCEEDED(document->Apply())) {
    key = path;
  }
  return key;
}

}  // namespace velamen
