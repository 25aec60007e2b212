// What the skin side reads from the machine: edition flags, the managed
// product name, component versions and the capability tables.
#include <gtest/gtest.h>

#include "suitelink/ComponentVersion.h"
#include "suitelink/EditionFlags.h"
#include "suitelink/ProductDisplayName.h"
#include "ui/SkinCapabilities.h"
#include "common/RegKey.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/SuiteImage.h"

namespace velamen {
namespace {

// registry_ belongs to the fixture, and SetUp stops each test before it writes if the scratch
// registry is not usable.
class SkinConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(registry_.ok()); }

  // ASSERT in a helper returns only from the helper, so a failed write does not stop the calling
  // test; its later EXPECTs fail instead.
  static void SetMachineString(const std::wstring& subkey, const wchar_t* name, const std::wstring& value,
                               REGSAM view = 0) {
    RegKey key;
    // view is 0 for the default registry view, or KEY_WOW64_64KEY to write to the 64-bit view.
    ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, subkey, KEY_WRITE | view), ERROR_SUCCESS);
    ASSERT_EQ(key.WriteString(name, value), ERROR_SUCCESS);
  }

  test::ScratchRegistry registry_;
};

TEST_F(SkinConfigTest, EditionFlagsComeFromConfiguration) {
  // With nothing written yet the flags read as 0.
  EXPECT_EQ(ReadEditionFlags(), 0u);
  RegKey key;
  ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\QorSafe\\Velamen", KEY_WRITE), ERROR_SUCCESS);
  ASSERT_EQ(key.WriteDword(L"EditionFlags", 0x21), ERROR_SUCCESS);
  EXPECT_EQ(ReadEditionFlags(), 0x21u);
}

TEST_F(SkinConfigTest, ProductNameComesFromTheManagedThemeOnlyInTheManagedEdition) {
  SetMachineString(L"SOFTWARE\\QorSafe\\QorEntSecurity\\Theme\\team40default", L"productname",
                   L"一二三四五六七八九十壹贰叁");
  EXPECT_EQ(ProductDisplayNameFor(0, L"QorSafeGuard"), L"QorSafeGuard");
  // The 13-character name comes back cut to its first 12 characters; outside the managed edition
  // the default name passed in is used as given.
  EXPECT_EQ(ProductDisplayNameFor(kEditionManagedTeam, L"QorSafeGuard"), L"一二三四五六七八九十壹贰");

  // Setting skin to acme moves the lookup to the acme theme key; while that has no productname the
  // fixed name is answered, not the team40default one.
  SetMachineString(L"SOFTWARE\\QorSafe\\Theme", L"skin", L"acme");
  EXPECT_EQ(ProductDisplayNameFor(kEditionManagedTeam, L"QorSafeGuard"), L"Qor企业安全云");  // acme has no name
  SetMachineString(L"SOFTWARE\\QorSafe\\QorEntSecurity\\Theme\\acme", L"productname", L"Acme 安全");
  EXPECT_EQ(ProductDisplayNameFor(kEditionManagedTeam, L"QorSafeGuard"), L"Acme 安全");
}

TEST_F(SkinConfigTest, ComponentVersionPrefersTheUpdateConfiguration) {
  test::ScratchFolder scratch;
  // theme.ui holds the version in a resources attribute; plain.txt holds the bare number, which no
  // rule reads.
  scratch.WriteFile(L"theme.ui", "<resources version=\"13.0.0.1041\"/>");
  scratch.WriteFile(L"plain.txt", "13.0.0.1041");
  const std::wstring folder = scratch.path().wstring();
  EXPECT_EQ(SuiteComponentVersion(folder, L"\\theme.ui"), L"13.0.0.1041");
  EXPECT_EQ(SuiteComponentVersion(folder, L"\\plain.txt"), L"");      // no rule for the extension
  EXPECT_EQ(SuiteComponentVersion(folder, L"\\missing.xml"), L"");
  const std::wstring image = test::SuiteImageFolder();
  ASSERT_FALSE(image.empty());
  EXPECT_EQ(SuiteComponentVersion(image, L"\\skinhost.dll"), L"1.0.0.1");  // its version resource

  SetMachineString(L"SOFTWARE\\QorSafe\\DizaDu\\updatecfg\\theme.ui", L"ver", L"13.0.1.0", KEY_WOW64_64KEY);
  EXPECT_EQ(SuiteComponentVersion(folder, L"\\theme.ui"), L"13.0.1.0");
  SetMachineString(L"SOFTWARE\\QorSafe\\DizaDu\\updatecfg\\plain.txt", L"ver", L"2.0.0.0", KEY_WOW64_64KEY);
  EXPECT_EQ(SuiteComponentVersion(folder, L"\\plain.txt"), L"2.0.0.0");
}

TEST_F(SkinConfigTest, ComponentRowsNeedTheirVersionAndPresence) {
  test::ScratchFolder scratch;
  scratch.WriteFile(L"theme.ui", "<resources version=\"13.0.0.1041\"/>");
  const std::wstring folder = scratch.path().wstring();
  // Each row gives a path, a required version and whether the file must exist; the 13.0.0.1041 on
  // disk meets the exact row and fails the one asking for 13.0.0.1042.
  const SuiteComponentRequirement exact[] = {{L"\\theme.ui", L"13.0.0.1041", true}};
  const SuiteComponentRequirement newer[] = {{L"\\theme.ui", L"13.0.0.1042", true}};
  const SuiteComponentRequirement missing[] = {{L"\\gone.dll", L"1.0.0.0", true}};
  EXPECT_TRUE(AllComponentsPass(folder, exact));
  EXPECT_FALSE(AllComponentsPass(folder, newer));
  EXPECT_FALSE(AllComponentsPass(folder, missing));
  // Known to the update configuration but not on disk: only rows that must exist fail.
  SetMachineString(L"SOFTWARE\\QorSafe\\DizaDu\\updatecfg\\gone.dll", L"ver", L"13.0.1.0", KEY_WOW64_64KEY);
  const SuiteComponentRequirement optional[] = {{L"\\gone.dll", L"13.0.0.1100", false}};
  EXPECT_TRUE(AllComponentsPass(folder, optional));
  EXPECT_FALSE(AllComponentsPass(folder, missing));
}

TEST_F(SkinConfigTest, CaptionCapabilityNeedsTheManagedEditionAndTheSuitesComponents) {
  const std::wstring image = test::SuiteImageFolder();
  ASSERT_FALSE(image.empty());
  EXPECT_TRUE(CaptionCapabilityFor(kEditionManagedTeam, image));
  // The same image fails with flags 0x1F, and the managed flag fails with an empty folder, so both
  // conditions are needed.
  EXPECT_FALSE(CaptionCapabilityFor(0x1F, image));
  test::ScratchFolder empty;
  EXPECT_FALSE(CaptionCapabilityFor(kEditionManagedTeam, empty.path().wstring()));
  // The image must also pass every row of NewSkinComponents().
  EXPECT_TRUE(AllComponentsPass(image, NewSkinComponents()));
}

}  // namespace
}  // namespace velamen
