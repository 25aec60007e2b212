// Registry-value and clipboard traces of the shipped rules, on a scratch
// registry and this session's clipboard.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "common/RegKey.h"
#include "tests/scourer/EngineFixture.h"
#include "tests/support/ScratchRegistry.h"

namespace velamen::test {
namespace {

// kExplorer is opened relative to HKEY_CURRENT_USER, while kExplorerText spells the same key with
// its root written out, as the engine reports it. An expected trace is this text, then "\subkey",
// then ":value name".
constexpr wchar_t kExplorer[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";
constexpr wchar_t kExplorerText[] = L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";

class RegistryTraceTest : public EngineFixture {
 protected:
  // The scratch registry is checked first because an ASSERT in SetUp returns at once, so
  // EngineFixture::SetUp never runs when the scratch registry could not be set up.
  void SetUp() override {
    ASSERT_TRUE(registry_.ok());
    EngineFixture::SetUp();
  }

  // Every value gets the string "x". An empty name writes the key's unnamed value. A failing
  // ASSERT here ends only this helper, not the calling test.
  void WriteValue(const std::wstring& subkey, const std::wstring& name) {
    RegKey key;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, std::wstring(kExplorer) + L"\\" + subkey, KEY_SET_VALUE), ERROR_SUCCESS);
    ASSERT_EQ(key.WriteString(name, L"x"), ERROR_SUCCESS);
  }

  bool ValueExists(const std::wstring& subkey, const std::wstring& name) {
    RegKey key;
    DWORD type = 0, bytes = 0;
    // The && short-circuits, so the value is only queried once the key opened. A missing key and a
    // missing value both answer false.
    return key.Open(HKEY_CURRENT_USER, std::wstring(kExplorer) + L"\\" + subkey, KEY_QUERY_VALUE) == ERROR_SUCCESS &&
           key.QueryValueInfo(name, &type, &bytes) == ERROR_SUCCESS;
  }

  ScratchRegistry registry_;
};

// Seven values are written and four are listed: the two directly under RecentDocs, the one in its
// .docx subkey, and RunMRU's own. The unnamed value, RunMRU's nested value and the value under
// Advanced stay out.
TEST_F(RegistryTraceTest, ListsNamedValuesOfTheKeysAndSubkeysAndDeletesJustThose) {
  WriteValue(L"RecentDocs", L"MRUListEx");
  WriteValue(L"RecentDocs", L"0");
  WriteValue(L"RecentDocs", L"");  // a key's unnamed value is no trace
  WriteValue(L"RecentDocs\\.docx", L"0");
  WriteValue(L"RunMRU", L"a");
  WriteValue(L"RunMRU\\Nested", L"b");  // RunMRU's rule does not reach below the key
  WriteValue(L"Advanced", L"Hidden");   // no rule names it

  ASSERT_EQ(Scan(L"mru").count, 4);
  const std::wstring explorer = kExplorerText;
  EXPECT_EQ(Result(L"mru"), (std::set<std::wstring>{explorer + L"\\RecentDocs:MRUListEx", explorer + L"\\RecentDocs:0",
                                                     explorer + L"\\RecentDocs\\.docx:0", explorer + L"\\RunMRU:a"}));
  // Value "1" is never listed, so the clean must leave it even though the RecentDocs rule would
  // match it now.
  WriteValue(L"RecentDocs", L"1");  // opened after the preview

  EXPECT_EQ(Clean(L"mru"), 0);
  EXPECT_FALSE(ValueExists(L"RecentDocs", L"0"));
  EXPECT_FALSE(ValueExists(L"RecentDocs\\.docx", L"0"));
  EXPECT_FALSE(ValueExists(L"RunMRU", L"a"));
  EXPECT_TRUE(ValueExists(L"RecentDocs", L"1"));
  EXPECT_TRUE(ValueExists(L"RecentDocs", L""));
  EXPECT_TRUE(ValueExists(L"RunMRU\\Nested", L"b"));
  EXPECT_TRUE(ValueExists(L"Advanced", L"Hidden"));
}

// Puts text on the clipboard; false when the clipboard cannot be had.
bool SetClipboardText(const std::wstring& text) {
  if (!::OpenClipboard(nullptr)) return false;
  ::EmptyClipboard();
  // The size counts the terminator. "account number" has 14 characters, so 15 wchar_t, or 30
  // bytes, are copied.
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (memory != nullptr) {
    std::memcpy(::GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    ::GlobalUnlock(memory);
    // The clipboard owns the memory once it takes it.
    if (::SetClipboardData(CF_UNICODETEXT, memory) == nullptr) ::GlobalFree(memory);
  }
  ::CloseClipboard();
  // Success here means only that the memory was allocated.
  return memory != nullptr;
}

using ClipboardTraceTest = EngineFixture;

// The first clean must keep text that replaced the listed text. A fresh scan then lists that text,
// so the second clean empties the clipboard, leaving no formats and nothing for a third scan.
TEST_F(ClipboardTraceTest, EmptiesOnlyTheContentThatWasListed) {
  ASSERT_TRUE(SetClipboardText(L"account number"));
  ASSERT_EQ(Scan(L"clipboard").count, 1);
  ASSERT_TRUE(SetClipboardText(L"copied after the preview"));
  EXPECT_EQ(Clean(L"clipboard"), 0);
  EXPECT_TRUE(::IsClipboardFormatAvailable(CF_UNICODETEXT));

  ASSERT_EQ(Scan(L"clipboard").count, 1);
  EXPECT_EQ(Clean(L"clipboard"), 0);
  EXPECT_EQ(::CountClipboardFormats(), 0);
  EXPECT_EQ(Scan(L"clipboard").count, 0);
}

}  // namespace
}  // namespace velamen::test
