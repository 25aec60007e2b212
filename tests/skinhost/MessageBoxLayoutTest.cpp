/*
 * Checks how a message box type value picks its icon key, its buttons, each button's result, the
 * close result and the default button. Each button's result is checked both as ButtonsForType
 * lists it and through its control id with ResultForControl. The last test checks that the
 * generated layout text carries the message through its markup intact and builds into a tree.
 */
#include "suite/skinhost/MessageBoxLayout.h"

#include <gtest/gtest.h>

#include "TestLayouts.h"

namespace velamen::skinhost {
namespace {

TEST(MessageBoxLayoutTest, IconFollowsTheTypesIconBits) {
  struct Case {
    UINT type;
    const wchar_t* key;
  };
  // Only the icon bits decide. 0x24 adds button bits to the question icon, and both 0 and 0x70 get
  // the info key.
  const Case cases[] = {
      {0x24, L"IDI_NEW_MB_ICON_QUESTION"}, {0, L"IDI_NEW_MB_ICON_INFO"},    {0x40, L"IDI_NEW_MB_ICON_INFO"},
      {0x50, L"IDI_NEW_MB_ICON_CHECK"},    {0x10, L"IDI_NEW_MB_ICON_FAILED"}, {0x30, L"IDI_NEW_MB_ICON_WARNING"},
      {0x70, L"IDI_NEW_MB_ICON_INFO"},
  };
  for (const Case& c : cases) EXPECT_STREQ(IconKeyForType(c.type), c.key) << c.type;
}

TEST(MessageBoxLayoutTest, ButtonsResultsAndClosing) {
  struct Case {
    UINT type;
    std::vector<int> results;
    int close;
  };
  const Case cases[] = {
      // The same answers as the program's own box: the first button 1,
      // Cancel 2, closing 2, whatever the type.
      {MB_OK, {1}, 2},
      {MB_OKCANCEL, {1, 2}, 2},
      {MB_ABORTRETRYIGNORE, {3, 4, 5}, 2},
      {MB_YESNOCANCEL, {1, 3, 2}, 2},
      {MB_YESNO | MB_ICONQUESTION, {1, 2}, 2},
      {MB_RETRYCANCEL, {4, 2}, 2},
  };
  for (const Case& c : cases) {
    const auto buttons = ButtonsForType(c.type);
    ASSERT_EQ(buttons.size(), c.results.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_EQ(buttons[i].result, c.results[i]);
      // A button's control id must map to the same number ButtonsForType lists for it.
      EXPECT_EQ(ResultForControl(c.type, buttons[i].controlId), c.results[i]);
    }
    EXPECT_EQ(CloseResult(c.type), c.close);
    // The close control gives the same result as CloseResult.
    EXPECT_EQ(ResultForControl(c.type, kBoxCloseId), c.close);
  }
  EXPECT_EQ(ResultForControl(MB_OK, 1006), 0);  // no Cancel button in an OK box
  // DefaultButton returns a zero-based index: MB_DEFBUTTON2 picks index 1, and MB_DEFBUTTON3 on a
  // one-button box gives 0.
  EXPECT_EQ(DefaultButton(MB_YESNO | MB_DEFBUTTON2), 1u);
  EXPECT_EQ(DefaultButton(MB_OK | MB_DEFBUTTON3), 0u);
}

TEST(MessageBoxLayoutTest, LayoutCarriesTheTextSafelyAndBuilds) {
  // The message holds XML special characters, quotes and a newline, all of which must reach the
  // label unchanged.
  const std::wstring xml = MessageBoxLayoutText(L"a < b & \"c\"\n第二行", L"QorVelamen", MB_OKCANCEL | MB_ICONWARNING);
  LayoutRoot info;
  std::wstring error;
  ComPtr<Element> top = test::BuildFromText(xml.c_str(), &info, &error);
  ASSERT_TRUE(top) << std::string(error.begin(), error.end());
  Element* text = test::Find(*top.Get(), kBoxTextId);
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->text().find(L"a < b & \"c\"\n第二行"), std::wstring::npos);
  EXPECT_TRUE(text->text().starts_with(L"[.]color=rgb(51,51,51);fsize=14;font=微软雅黑,宋体,Tahoma;[/.]"));
  EXPECT_EQ(test::Find(*top.Get(), kBoxIconId)->image(), L"IDI_NEW_MB_ICON_WARNING");
  Element* ok = test::Find(*top.Get(), 1005);
  Element* cancel = test::Find(*top.Get(), 1006);
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(ok->image(), L"IDI_NEW_MB_GREEN");
  EXPECT_EQ(cancel->image(), L"IDI_NEW_MB_GRAY");
  EXPECT_LT(ok->placement().x, cancel->placement().x);
}

}  // namespace
}  // namespace velamen::skinhost
