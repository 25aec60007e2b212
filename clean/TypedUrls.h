#pragma once
// The addresses typed into the browser's address bar, kept as string values
// of HKEY_CURRENT_USER\Software\Microsoft\Internet Explorer\TypedURLs.

#include <string>
#include <vector>

namespace velamen {

// The string values in the key's order; empty when the key is missing.
// Values of other types are no addresses and are left out.
std::vector<std::wstring> ReadTypedUrls();

// Replaces the key by one holding `urls` in order as url1, url2, ... False
// when the key could not be made anew or a value not written.
bool WriteTypedUrls(const std::vector<std::wstring>& urls);

}  // namespace velamen
