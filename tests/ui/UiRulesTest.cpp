// The pure rules of the skin side: message-box icons, buttons and results,
// product-name cut, component versions, caption titles and skin paths.
#include <gtest/gtest.h>

#include "suitelink/ComponentVersion.h"
#include "ui/DialogCaption.h"
#include "ui/MsgBoxRules.h"
#include "suitelink/ProductDisplayName.h"
#include "ui/SkinPaths.h"

namespace velamen {
namespace {

// Only the icon bits choose the key: 0x24 and 0x51 carry extra low bits yet still give question
// and check, while 0x60 and 0xF0 have no key of their own and fall back to info, as a type of 0
// does.
TEST(MsgBoxRulesTest, IconFollowsTheTypesIconBits) {
  const struct {
    UINT type;
    const wchar_t* key;
  } cases[] = {
      {0x24, L"IDI_NEW_MB_ICON_QUESTION"}, {0, L"IDI_NEW_MB_ICON_INFO"},       {0x40, L"IDI_NEW_MB_ICON_INFO"},
      {0x51, L"IDI_NEW_MB_ICON_CHECK"},    {0x10, L"IDI_NEW_MB_ICON_FAILED"},  {0x30, L"IDI_NEW_MB_ICON_WARNING"},
      {0x60, L"IDI_NEW_MB_ICON_INFO"},     {0xF0, L"IDI_NEW_MB_ICON_INFO"},
  };
  for (const auto& c : cases) EXPECT_STREQ(msgbox::IconKeyFor(c.type), c.key) << std::hex << c.type;
}

// A result is the button's own value; Cancel, 1006, alone may be replaced by a custom result; in
// the options style the option's offset from 10000 is added times 256, so button 1006 with option
// 10003 gives 2 + 3 * 256 = 770, and that sum wins over a custom result.
TEST(MsgBoxRulesTest, ButtonResultsFollowIdsStyleAndCustomCancel) {
  const struct {
    LONG id;
    MsgBoxStyle style;
    LONG option;
    INT_PTR customCancel;
    INT_PTR result;
  } cases[] = {
      {1005, MsgBoxStyle::kPlain, kMsgBoxFirstOption, kNoCustomCancel, 1},
      {1006, MsgBoxStyle::kPlain, kMsgBoxFirstOption, kNoCustomCancel, 2},
      {1009, MsgBoxStyle::kLink, kMsgBoxFirstOption, kNoCustomCancel, 5},
      {1006, MsgBoxStyle::kPlain, kMsgBoxFirstOption, 7, 7},
      {1005, MsgBoxStyle::kPlain, kMsgBoxFirstOption, 7, 1},  // only Cancel takes the custom result
      {1006, MsgBoxStyle::kOptions, 10003, kNoCustomCancel, 2 + 3 * 256},
      {1006, MsgBoxStyle::kOptions, 10003, 7, 2 + 3 * 256},  // options win over the custom result
      {1005, MsgBoxStyle::kOptions, 10000, kNoCustomCancel, 1},
      {1005, MsgBoxStyle::kOptions, 10010, kNoCustomCancel, 1 + 10 * 256},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MsgBoxButtonResult(c.id, c.style, c.option, c.customCancel), c.result)
        << c.id << " style " << static_cast<int>(c.style) << " option " << c.option;
  }
}

// Ids fall into bands: 0x68 closes the caption, 1005 to 1009 are buttons, 10000 to 10010 options,
// and 1004 and 1020 links; each band is checked at its ends and just outside them, along with the
// other caption ids, which classify as none.
TEST(MsgBoxRulesTest, CommandsAreClassifiedById) {
  EXPECT_EQ(ClassifyMsgBoxCommand(0x68), MsgBoxCommand::kCaptionClose);
  for (LONG id : {0x66, 0x67, 0x69, 0x6F, 1003, 1010, 9999, 10011}) {
    EXPECT_EQ(ClassifyMsgBoxCommand(id), MsgBoxCommand::kNone) << id;
  }
  for (LONG id : {1005, 1009}) EXPECT_EQ(ClassifyMsgBoxCommand(id), MsgBoxCommand::kButton) << id;
  for (LONG id : {10000, 10010}) EXPECT_EQ(ClassifyMsgBoxCommand(id), MsgBoxCommand::kOption) << id;
  for (LONG id : {1004, 1020}) EXPECT_EQ(ClassifyMsgBoxCommand(id), MsgBoxCommand::kLink) << id;
}

TEST(MsgBoxRulesTest, ButtonsAndDefaultFollowTheType) {
  // Collects the button ids in display order, so order is part of each expectation.
  const auto ids = [](UINT type) {
    std::vector<LONG> out;
    for (const msgbox::Button& b : msgbox::ButtonsFor(type)) out.push_back(b.id);
    return out;
  };
  EXPECT_EQ(ids(MB_OK), (std::vector<LONG>{1005}));
  EXPECT_EQ(ids(MB_OKCANCEL | MB_ICONQUESTION), (std::vector<LONG>{1005, 1006}));
  EXPECT_EQ(ids(MB_ABORTRETRYIGNORE), (std::vector<LONG>{1007, 1008, 1009}));
  EXPECT_EQ(ids(MB_YESNO), (std::vector<LONG>{1005, 1006}));
  // The same id can sit at different places for different types: 1006 is last here but second for
  // OK/Cancel.
  EXPECT_EQ(ids(MB_YESNOCANCEL), (std::vector<LONG>{1005, 1007, 1006}));
  EXPECT_EQ(ids(MB_RETRYCANCEL), (std::vector<LONG>{1008, 1006}));
  // The index is zero-based: MB_DEFBUTTON2 on two buttons gives 1.
  EXPECT_EQ(msgbox::DefaultButtonIndex(MB_OKCANCEL | MB_DEFBUTTON2), 1u);
  EXPECT_EQ(msgbox::DefaultButtonIndex(MB_OK | MB_DEFBUTTON3), 0u);  // no third button: the first
  // The first flag picks green over gray, the second the round variant.
  EXPECT_STREQ(MsgBoxButtonImage(true, false), L"IDI_NEW_MB_GREEN");
  EXPECT_STREQ(MsgBoxButtonImage(false, false), L"IDI_NEW_MB_GRAY");
  EXPECT_STREQ(MsgBoxButtonImage(true, true), L"IDI_NEW_MB_ROUND_GREEN");
  EXPECT_STREQ(MsgBoxButtonImage(false, true), L"IDI_NEW_MB_ROUND_GRAY");
}

// The markup sets colour, size and font ahead of the text; the main text is size 14 at
// rgb(51,51,51), and the secondary text is size 12, taking rgb(102,102,102) when its flag is set
// and the main colour otherwise.
TEST(MsgBoxRulesTest, TextsCarryTheirMarkup) {
  EXPECT_EQ(MsgBoxMainText(L"确定吗？"), L"[.]color=rgb(51,51,51);fsize=14;font=微软雅黑,宋体,Tahoma;[/.]确定吗？");
  EXPECT_EQ(MsgBoxSecondaryText(L"说明", true), L"[.]color=rgb(102,102,102);fsize=12;font=微软雅黑,宋体,Tahoma;[/.]说明");
  EXPECT_EQ(MsgBoxSecondaryText(L"说明", false), L"[.]color=rgb(51,51,51);fsize=12;font=微软雅黑,宋体,Tahoma;[/.]说明");
}

// The cut counts wchar_t units, so twelve CJK characters stay whole and a thirteenth is dropped;
// an empty name gives a fixed default and a short Latin name passes unchanged.
TEST(ProductNameTest, ManagedNameIsCutToTwelveCharacters) {
  EXPECT_EQ(ManagedProductName(L"一二三四五六七八九十壹贰"), L"一二三四五六七八九十壹贰");     // 12: whole
  EXPECT_EQ(ManagedProductName(L"一二三四五六七八九十壹贰叁"), L"一二三四五六七八九十壹贰");   // 13: cut
  EXPECT_EQ(ManagedProductName(L""), L"Qor企业安全云");
  EXPECT_EQ(ManagedProductName(L"Acme Corp"), L"Acme Corp");
}

TEST(ComponentVersionTest, FieldsCompareAsUnsigned16BitNumbers) {
  const struct {
    const wchar_t* version;
    const wchar_t* minimum;
    bool passes;
  } cases[] = {
      {L"13.0.0.1041", L"13.0.0.1041", true}, {L"13.0.1.0", L"13.0.0.1100", true},
      {L"13.0.0.1040", L"13.0.0.1041", false}, {L"12.9.9.9999", L"13.0.0.0", false},
      {L"13.0.0.10", L"13.0.0.9", true},       {L"13", L"13.0.0.0", true},
      {L"13.0.0.65535", L"13.0.1.0", false},   {L"13.0.0.65536", L"13.0.0.1", false},  // 65536 keeps its low 16 bits: 0
      {L"", L"0.0.0.1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(VersionAtLeast(c.version, c.minimum), c.passes) << c.version << " vs " << c.minimum;
}

// The default title stays unless the first flag is set and the product name is neither of the two
// names shown; only then does the product name become the title.
TEST(CaptionTest, TitleAndButtonValues) {
  EXPECT_EQ(CaptionTitle(false, L"Acme", L"标准"), L"标准");
  EXPECT_EQ(CaptionTitle(true, L"QorSafeGuard", L"标准"), L"标准");
  EXPECT_EQ(CaptionTitle(true, L"Qor企业安全云", L"标准"), L"标准");
  EXPECT_EQ(CaptionTitle(true, L"Acme", L"标准"), L"Acme");
  const struct {
    LONG id;
    int value;
  } cases[] = {{0x66, 0}, {0x67, 0}, {0x68, 1}, {0x6D, 1}, {0x6E, -1}, {0x6F, 1}, {0x65, -1}, {0x70, -1}};
  for (const auto& c : cases) EXPECT_EQ(CaptionButtonValue(c.id), c.value) << std::hex << c.id;
}

TEST(SkinPathsTest, LayoutFilesCarryTwoSeparators) {
  // Every skin path hangs off Config\newui\themes\default under the root given.
  EXPECT_EQ(ThemeRootFor(L"C:\\Suite"), L"C:\\Suite\\Config\\newui\\themes\\default");
  EXPECT_EQ(LayoutFolderFor(L"C:\\Suite"), L"C:\\Suite\\Config\\newui\\themes\\default\\ZorudadAzurorozu\\");
  // LayoutFolderFor ends with a separator and kMainDlgLayout brings its own, so the joined path
  // carries a doubled backslash, and the test pins that form.
  EXPECT_EQ(LayoutFolderFor(L"C:\\Suite") + kMainDlgLayout,
            L"C:\\Suite\\Config\\newui\\themes\\default\\ZorudadAzurorozu\\\\MainDlg.xml");
  EXPECT_EQ(ProgramThemeFileFor(L"C:\\S"), L"C:\\S\\Config\\newui\\themes\\default\\ZorudadAzurorozu\\ZorudadAzurorozu_theme.ui");
  EXPECT_EQ(ProgramThemeDescriptionFor(L"C:\\S"), L"C:\\S\\Config\\newui\\themes\\default\\theme_ZorudadAzurorozu.xml");
  EXPECT_EQ(CommonResourceFileFor(L"C:\\S"), L"C:\\S\\Config\\newui\\themes\\default\\Common\\XML\\CommonResource.xml");
}

}  // namespace
}  // namespace velamen
