#include "antitrack/StorePages.h"

#include <cwctype>

namespace velamen {

std::wstring OperaStoreAddress(const std::wstring& host, const std::wstring& languageCode) {
  std::wstring language = languageCode;
  // Lower-cases each character with towlower, so "zh-CN" becomes "zh-cn" both in the path and in
  // the display parameter.
  for (wchar_t& c : language) c = static_cast<wchar_t>(std::towlower(c));
  return L"https://" + host + L"/" + language + L"/extensions/details/Qor-internet-protection/?display=" + language;
}

std::wstring FirefoxStoreAddress(const std::wstring& host, const std::wstring& languageCode) {
  return L"https://" + host + L"/" + languageCode + L"/firefox/addon/Qor-internet-protection/";
}

std::wstring EdgeStoreAddress(const std::wstring& host) {
  return L"https://" + host + L"/addons/detail/eemdpbofkebfebmefgiklailnemobbkf";
}

}  // namespace velamen
