#pragma once
// The program's UI language code: the suite's web pages (extension stores)
// are opened in it. Process-wide.

#include <string>

namespace velamen {

inline constexpr wchar_t kDefaultAppLanguage[] = L"zh-cn";

// Set by the entry at the start of an interactive run, before any worker
// starts; read from any thread afterwards. kDefaultAppLanguage until set.
void SetAppLanguage(const std::wstring& code);
std::wstring AppLanguage();

}  // namespace velamen
