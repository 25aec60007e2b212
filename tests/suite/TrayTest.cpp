/*
 * Checks the tray's request handling without a tray window. ReadLoadPluginRequest accepts a
 * WM_COPYDATA payload only in its exact layout and returns the name it carries. PluginHost is
 * built on the suite image folder and answers requests from plugin registrations written into a
 * scratch registry. Every spoilt case starts from a fresh, well-formed request, so each defect is
 * judged on its own.
 */
#include <gtest/gtest.h>

#include "common/RegKey.h"
#include "suite/reririd/PluginHost.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/SuiteImage.h"

namespace velamen {
namespace {

COPYDATASTRUCT DataOf(tray::LoadPluginRequest& request) {
  // The byte count is exactly sizeof(request), which is the only count the reader accepts.
  return {tray::kLoadPluginSignature, sizeof(request), &request};
}

TEST(LoadPluginRequestTest, OnlyTheExactLayoutIsAccepted) {
  tray::LoadPluginRequest valid = tray::MakeLoadPluginRequest(L"FilePrivacy");
  COPYDATASTRUCT data = DataOf(valid);
  EXPECT_EQ(std::optional<std::wstring>(L"FilePrivacy"), tray::ReadLoadPluginRequest(data));

  // Each case names one defect and a function that applies it to either the envelope or the
  // request.
  struct Case {
    const char* what;
    void (*spoil)(COPYDATASTRUCT& data, tray::LoadPluginRequest& request);
  } cases[] = {
      {"signature", [](COPYDATASTRUCT& d, tray::LoadPluginRequest&) { d.dwData = 0x4C504F4C; }},
      {"short data", [](COPYDATASTRUCT& d, tray::LoadPluginRequest&) { d.cbData = 243; }},
      {"long data", [](COPYDATASTRUCT& d, tray::LoadPluginRequest&) { d.cbData = 248; }},
      {"no data", [](COPYDATASTRUCT& d, tray::LoadPluginRequest&) { d.lpData = nullptr; }},
      {"size field", [](COPYDATASTRUCT&, tray::LoadPluginRequest& r) { r.size = 240; }},
      {"empty name", [](COPYDATASTRUCT&, tray::LoadPluginRequest& r) { r.name[0] = L'\0'; }},
      {"unterminated name",
       [](COPYDATASTRUCT&, tray::LoadPluginRequest& r) {
         // Filling every slot of the name leaves it without a terminator anywhere.
         for (wchar_t& c : r.name) c = L'a';
       }},
      {"bytes after the name", [](COPYDATASTRUCT&, tray::LoadPluginRequest& r) { r.name[60] = L'x'; }},
      {"path in the name", [](COPYDATASTRUCT&, tray::LoadPluginRequest& r) { r.name[3] = L'\\'; }},
  };
  for (const Case& c : cases) {
    tray::LoadPluginRequest request = tray::MakeLoadPluginRequest(L"FilePrivacy");
    COPYDATASTRUCT spoilt = DataOf(request);
    c.spoil(spoilt, request);
    EXPECT_EQ(std::nullopt, tray::ReadLoadPluginRequest(spoilt)) << c.what;
  }

  // A long name is cut so that its terminator still fits.
  tray::LoadPluginRequest longName = tray::MakeLoadPluginRequest(std::wstring(300, L'n'));
  COPYDATASTRUCT longData = DataOf(longName);
  // A 300-character name comes back as 119 characters.
  EXPECT_EQ(std::optional<std::wstring>(std::wstring(119, L'n')), tray::ReadLoadPluginRequest(longData));
}

class PluginHostTest : public ::testing::Test {
 protected:
  // An ASSERT here stops the test before any registration is written when the scratch registry
  // failed or the image folder is unknown.
  void SetUp() override {
    ASSERT_TRUE(registry_.ok());
    ASSERT_FALSE(image_.empty());
  }
  // Writes one plugin key under the plugin root, holding a start type and an image path. A failed
  // ASSERT inside this void helper returns from the helper only, and the test goes on with the
  // failure recorded.
  void Register(const std::wstring& name, DWORD startType, const std::wstring& imagePath) {
    RegKey key;
    ASSERT_EQ(ERROR_SUCCESS,
              key.Create(HKEY_LOCAL_MACHINE, std::wstring(tray::kPluginRegistryRoot) + L"\\" + name, KEY_ALL_ACCESS));
    ASSERT_EQ(ERROR_SUCCESS, key.WriteDword(tray::kPluginStartTypeValue, startType));
    ASSERT_EQ(ERROR_SUCCESS, key.WriteString(tray::kPluginImagePathValue, imagePath));
  }
  // Returns the host's reply code for a well-formed request naming the plugin.
  LRESULT Request(tray::PluginHost& host, const std::wstring& name) {
    tray::LoadPluginRequest request = tray::MakeLoadPluginRequest(name);
    return host.HandleRequest(DataOf(request));
  }

  test::ScratchRegistry registry_;
  std::wstring image_ = test::SuiteImageFolder();
};

// A start type of 0 counts as not registered, and name lookup ignores case. An image path that
// climbs out of the folder or is absolute fails to load, even an absolute path into the image
// itself. A registered file that does not exist also fails to load.
TEST_F(PluginHostTest, LoadsOnlyPluginsRegisteredForRequestsInsideTheSuite) {
  Register(L"Version", 1, L"Diruzu.dll");
  Register(L"Disabled", 0, L"Diruzu.dll");
  Register(L"Outside", 1, L"..\\Diruzu.dll");
  Register(L"Absolute", 1, image_ + L"\\Diruzu.dll");
  Register(L"Missing", 1, L"sentinel\\Missing.nmx");
  tray::PluginHost host(image_);
  EXPECT_EQ(tray::kPluginLoaded, Request(host, L"Version"));
  EXPECT_EQ(tray::kPluginLoaded, Request(host, L"VERSION"));
  EXPECT_EQ(tray::kPluginNotRegistered, Request(host, L"Disabled"));
  EXPECT_EQ(tray::kPluginNotRegistered, Request(host, L"Nobody"));
  EXPECT_EQ(tray::kPluginLoadFailed, Request(host, L"Outside"));
  EXPECT_EQ(tray::kPluginLoadFailed, Request(host, L"Absolute"));
  EXPECT_EQ(tray::kPluginLoadFailed, Request(host, L"Missing"));
}

}  // namespace
}  // namespace velamen
