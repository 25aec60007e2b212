// The built library as the program meets it: its exports, their order, and
// the C contract's answers for bad handles, unknown ids and small buffers.

#include <windows.h>

#include <gtest/gtest.h>

#include "common/UniqueHandle.h"
#include "suite/scourer/TraceEngineContract.h"
#include "tests/support/SuiteImage.h"
#include "xml/XmlDocument.h"

namespace velamen::test {
namespace {

using namespace scourer;

template <typename Fn>
Fn Entry(HMODULE module, const char* name) {
  // GetProcAddress gives a generic FARPROC. Going through void* turns it into the typed entry. A
  // missing export yields null.
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

class ScourerLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The DLL is loaded from the Sweeper folder of the built suite image. Without it every test
    // here stops in SetUp.
    module_.reset(::LoadLibraryW((SuiteImageFolder() + L"\\Sweeper\\Scourer.dll").c_str()));
    ASSERT_TRUE(module_);
  }
  HMODULE module() const { return module_.get(); }

  ScopedModule module_;
};

// Ordinals are pinned in table order: the first name of kTraceEngineExports must sit at ordinal 1,
// the second at 2, and so on. MAKEINTRESOURCEA passes the number in the name's place.
TEST_F(ScourerLibraryTest, ExportsEveryEntryByNameAndByItsPinnedOrdinal) {
  WORD ordinal = 1;
  for (const char* name : kTraceEngineExports) {
    const FARPROC byName = ::GetProcAddress(module(), name);
    EXPECT_NE(byName, nullptr) << name;
    EXPECT_EQ(::GetProcAddress(module(), MAKEINTRESOURCEA(ordinal)), byName) << name;
    ++ordinal;
  }
}

TEST_F(ScourerLibraryTest, KnowsEveryCategoryOfThePrivacyItemsFile) {
  const auto create = Entry<CreateTraceEngineFn>(module(), "CreateTraceEngine");
  const auto init = Entry<InitEngineExFn>(module(), "InitEngineEx");
  const auto locate = Entry<GetAppByIdExFn>(module(), "GetAppByIdEx");
  const TraceEngineHandle engine = create();
  // Init answers 1 on success, including a repeat call on an engine already set up.
  ASSERT_EQ(init(engine), 1);
  EXPECT_EQ(init(engine), 1) << "a second init keeps the engine";

  const std::optional<XmlDocument> items = XmlDocument::Load(SuiteImageFolder() + L"\\sentinel\\CleanPrivacy.xml");
  ASSERT_TRUE(items);
  int ids = 0;
  // Every child of the traceclean element is one id, and each must resolve to a real category.
  for (XmlElement item : items->Find(L"pivacyitems/traceclean").Children()) {
    const std::wstring id(item.Attribute(L"id").value_or(L""));
    uint32_t category = 0, application = 0;
    // The id is narrowed one wchar_t per char, which keeps its meaning only for ASCII ids.
    EXPECT_EQ(locate(engine, std::string(id.begin(), id.end()).c_str(), &category, &application), S_OK);
    EXPECT_NE(category, kNoIndex);
    ++ids;
  }
  // This check keeps the test from passing when Find returned no children at all.
  EXPECT_GT(ids, 0);
}

TEST_F(ScourerLibraryTest, RefusesForeignHandlesUnknownIdsAndShortBuffers) {
  const auto create = Entry<CreateTraceEngineFn>(module(), "CreateTraceEngine");
  const auto init = Entry<InitEngineExFn>(module(), "InitEngineEx");
  const auto locate = Entry<GetAppByIdExFn>(module(), "GetAppByIdEx");
  const auto scan = Entry<ScanCategoryAppExFn>(module(), "ScanCategoryAppEx");
  const auto clean = Entry<CleanCategoryAppExFn>(module(), "CleanCategoryAppEx");
  const auto appName = Entry<GetCategoryAppNameExFn>(module(), "GetCategoryAppNameEx");

  int notAnEngine = 0;
  // An address that create never returned is refused with 0, just as null is.
  EXPECT_EQ(init(&notAnEngine), 0);
  EXPECT_EQ(init(nullptr), 0);
  const TraceEngineHandle engine = create();
  uint32_t category = 0, application = 0;
  EXPECT_EQ(locate(engine, "chrome", &category, &application), kTraceEngineNotReady) << "used before init";
  ASSERT_EQ(init(engine), 1);

  // An unknown id leaves "no category", which every later call refuses.
  EXPECT_EQ(locate(engine, "no-such-category", &category, &application), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
  EXPECT_EQ(category, kNoIndex);
  EXPECT_EQ(application, kNoIndex);
  // Count starts at 5 so the check after the scan can show that a refused call writes nothing.
  int32_t count = 5;
  int64_t bytes = 0;
  uint8_t stopped = 0;
  EXPECT_EQ(scan(engine, category, application, &count, &bytes, &stopped), E_INVALIDARG);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(clean(engine, category, &application, 1), E_INVALIDARG);

  // Lookup ignores case: "Chrome" finds the same entry that "chrome" was refused for above only
  // because init had not run yet.
  ASSERT_EQ(locate(engine, "Chrome", &category, &application), S_OK);
  wchar_t name[4] = {L'?', L'?', L'?', L'?'};
  uint32_t length = 4;
  // A 4-element buffer is too small, so the call answers the more-data code and sets length to
  // what is needed with the terminator: 13 characters plus 1 makes 14.
  EXPECT_EQ(appName(engine, category, application, name, &length), kTraceEngineMoreData);
  EXPECT_EQ(length, std::wstring(L"Google Chrome").size() + 1);
  wchar_t whole[32] = {};
  length = 32;
  EXPECT_EQ(appName(engine, category, application, whole, &length), S_OK);
  EXPECT_EQ(std::wstring(whole), L"Google Chrome");
  // On success the length excludes the terminator, 13 rather than the 14 asked for above.
  EXPECT_EQ(length, 13u);
}

}  // namespace
}  // namespace velamen::test
