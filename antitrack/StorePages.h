#pragma once
// The browsers' add-on store pages of the suite's extension. The hosts are
// deployment settings; the paths are the stores' own.

#include <string>

namespace velamen {

// Opera's add-ons site, also used for Yandex; the language code lower-cased.
std::wstring OperaStoreAddress(const std::wstring& host, const std::wstring& languageCode);
// Firefox's add-ons site; the language code as it is.
std::wstring FirefoxStoreAddress(const std::wstring& host, const std::wstring& languageCode);
std::wstring EdgeStoreAddress(const std::wstring& host);

}  // namespace velamen
