/*
 * Checks that XmlDocument::Load reads a file from a scratch folder and finds an attribute in it.
 * It also checks that Load answers nothing for a truncated, empty or missing file, for a folder,
 * for an empty path, and for a file that another handle holds open for writing.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/UniqueHandle.h"
#include "tests/support/ScratchFolder.h"
#include "xml/XmlDocument.h"

namespace velamen {
namespace {

constexpr char kDocument[] =
    "\xEF\xBB\xBF<pivacyitems><traceclean><item name=\"\xE4\xB8\xAD\"/></traceclean></pivacyitems>";

TEST(XmlLoadTest, ReadsAFileAndAnswersNothingForWhatCannotBeRead) {
  test::ScratchFolder folder;
  folder.WriteFile(L"sentinel\\CleanPrivacy.xml", kDocument);
  const auto document = XmlDocument::Load(folder.Child(L"sentinel\\CleanPrivacy.xml"));
  ASSERT_TRUE(document);
  EXPECT_EQ(L"中", document->Find(L"pivacyitems/traceclean/item").Attribute(L"name"));

  // sizeof counts the closing NUL, so subtracting 5 drops it and the last four characters "ems>",
  // leaving the root's end tag unfinished.
  folder.WriteFile(L"broken.xml", std::string(kDocument, sizeof(kDocument) - 5));
  EXPECT_FALSE(XmlDocument::Load(folder.Child(L"broken.xml")));
  folder.WriteFile(L"empty.xml", "");
  EXPECT_FALSE(XmlDocument::Load(folder.Child(L"empty.xml")));
  EXPECT_FALSE(XmlDocument::Load(folder.Child(L"missing.xml")));
  // "sentinel" exists as a folder because the first file was written inside it.
  EXPECT_FALSE(XmlDocument::Load(folder.Child(L"sentinel")));
  EXPECT_FALSE(XmlDocument::Load(L""));
}

TEST(XmlLoadTest, AFileAnotherProcessIsWritingIsNotRead) {
  test::ScratchFolder folder;
  folder.WriteFile(L"busy.xml", kDocument);
  const std::wstring path = folder.Child(L"busy.xml");
  {
    ScopedHandle writer(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(writer);
    EXPECT_FALSE(XmlDocument::Load(path));
  }
  EXPECT_TRUE(XmlDocument::Load(path));
}

}  // namespace
}  // namespace velamen
