// The program's binding to the trace engine: loading, resolution order, and
// the calls a trace-clean item makes, against a recording fake and against
// the real engine of the image.

#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "clean/TraceEngineBinding.h"
#include "common/RegKey.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/SuiteImage.h"

namespace velamen::test {
namespace {

using namespace scourer;

// What the fake engine answers and what it was asked, in order.
struct FakeEngine {
  // Returned by FakeInit; 0 leaves the binding uninitialised, as the last case shows.
  int initAnswer = 1;
  int32_t count = 0;
  std::vector<std::wstring> texts;
  // One entry per engine call in order, with its arguments, compared whole by the tests.
  std::vector<std::string> calls;
  // Cleared by FakeRead when any character of a buffer it is handed is not zero.
  bool buffersZeroed = true;
};
// Global so the plain function entries reach the current test's record; set in SetUp, cleared in
// TearDown.
FakeEngine* fake = nullptr;

// Its address is the engine handle, so FakeInit can tell whether the binding passes on what
// FakeCreate returned.
int engineObject = 0;

TraceEngineHandle __cdecl FakeCreate() {
  fake->calls.push_back("create");
  return &engineObject;
}

int __cdecl FakeInit(TraceEngineHandle engine) {
  fake->calls.push_back(engine == &engineObject ? "init" : "init ?");
  return fake->initAnswer;
}

// Always answers category 4 and application 9, which then show in the scan, read and clean
// records.
HRESULT __cdecl FakeLocate(TraceEngineHandle, const char* id, uint32_t* category, uint32_t* application) {
  fake->calls.push_back(std::string("locate ") + id);
  *category = 4;
  *application = 9;
  return S_OK;
}

HRESULT __cdecl FakeScan(TraceEngineHandle, uint32_t category, uint32_t application, int32_t* count, int64_t*,
                         uint8_t*) {
  fake->calls.push_back("scan " + std::to_string(category) + "," + std::to_string(application));
  *count = fake->count;
  return S_OK;
}

HRESULT __cdecl FakeRead(TraceEngineHandle, uint32_t category, uint32_t application, uint32_t index, wchar_t* buffer,
                         uint32_t* length, uint8_t*) {
  fake->calls.push_back("read " + std::to_string(category) + "," + std::to_string(application) + "," +
                        std::to_string(index) + " of " + std::to_string(*length));
  // Checks every character of the length the binding gives. It then writes the text without a
  // terminator, so the zeroed buffer ends it. at throws for an index past texts.
  for (uint32_t i = 0; i < *length; ++i) fake->buffersZeroed = fake->buffersZeroed && buffer[i] == L'\0';
  const std::wstring& text = fake->texts.at(index);
  text.copy(buffer, text.size());
  return S_OK;
}

// Only the first application and the count are recorded.
HRESULT __cdecl FakeClean(TraceEngineHandle, uint32_t category, const uint32_t* applications, int32_t count) {
  fake->calls.push_back("clean " + std::to_string(category) + "," + std::to_string(applications[0]) + " x" +
                        std::to_string(count));
  return S_OK;
}

// Given for every other export name, so those names resolve but any call to one fails the test.
void __cdecl NeverCalled() { ADD_FAILURE() << "an entry the items never use was called"; }

// Casts through void* to hand a typed function out as FARPROC.
template <typename Fn>
FARPROC Address(Fn function) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(function));
}

class TraceEngineBindingTest : public ::testing::Test {
 protected:
  void SetUp() override { fake = &engine_; }
  void TearDown() override { fake = nullptr; }

  // Binds to the fake with the named entries missing; records the names asked.
  void Bind(TraceEngineBinding* binding, const std::set<std::string>& missing = {}) {
    // Each name is recorded before the lookup, so a name answered with null still counts as asked.
    binding->Bind([&](const char* name) -> FARPROC {
      asked_.emplace_back(name);
      const std::string entry(name);
      if (missing.contains(entry)) return nullptr;
      if (entry == "CreateTraceEngine") return Address(&FakeCreate);
      if (entry == "InitEngineEx") return Address(&FakeInit);
      if (entry == "GetAppByIdEx") return Address(&FakeLocate);
      if (entry == "ScanCategoryAppEx") return Address(&FakeScan);
      if (entry == "GetAppScanResultEx") return Address(&FakeRead);
      if (entry == "CleanCategoryAppEx") return Address(&FakeClean);
      return Address(&NeverCalled);
    });
  }

  FakeEngine engine_;
  std::vector<std::string> asked_;
};

// namesAsked is how far resolution got. It is 27 with nothing missing or only SetAppProperty
// missing, so that entry is optional. It is 5 when GetCategoryInfoEx, the fifth export, is
// missing, and 8 when the first of the two missing names is reached.
TEST_F(TraceEngineBindingTest, ResolvesInContractOrderAndGivesUpAtTheFirstMissingEntry) {
  struct Case {
    std::set<std::string> missing;
    int initAnswer;
    size_t namesAsked;
    bool initialised;
  };
  const Case kCases[] = {
      {{}, 1, 27, true},
      {{"SetAppProperty"}, 1, 27, true},
      {{"GetCategoryInfoEx"}, 1, 5, false},
      {{"TerminateAppRunningProc", "StopEx"}, 1, 8, false},
      {{}, 0, 27, false},
  };
  for (const Case& one : kCases) {
    engine_ = FakeEngine{};
    engine_.initAnswer = one.initAnswer;
    asked_.clear();
    TraceEngineBinding binding;
    Bind(&binding, one.missing);
    EXPECT_EQ(binding.IsInitialized(), one.initialised);
    ASSERT_EQ(asked_.size(), one.namesAsked);
    // Each name asked matches the export list at the same position, which proves the order.
    for (size_t i = 0; i < asked_.size(); ++i) EXPECT_EQ(asked_[i], kTraceEngineExports[i]);
    // Create and init are expected exactly when all 27 names were asked, including the case whose
    // init answers 0.
    const bool resolved = one.namesAsked == 27 && !one.missing.contains("TerminateAppRunningProc");
    const std::vector<std::string> expected = resolved ? std::vector<std::string>{"create", "init"}
                                                       : std::vector<std::string>{};
    EXPECT_EQ(engine_.calls, expected);
  }
}

TEST_F(TraceEngineBindingTest, ScanLocatesScansThenLocatesAndReadsEachTrace) {
  TraceEngineBinding binding;
  Bind(&binding);
  // Drops the create and init of Bind so only the scan's calls remain.
  engine_.calls.clear();
  engine_.count = 3;
  // The empty second text is read like the others but left out of texts, while count still reports
  // 3.
  engine_.texts = {L"C:\\a.txt", L"", L"HKEY_CURRENT_USER\\Software\\X:Value"};

  const TraceScanResult result = binding.ScanCategory(L"chrome");
  EXPECT_EQ(result.count, 3);
  EXPECT_EQ(result.texts, (std::vector<std::wstring>{L"C:\\a.txt", L"HKEY_CURRENT_USER\\Software\\X:Value"}));
  EXPECT_TRUE(engine_.buffersZeroed);
  // Every read has its own locate before it, and each buffer offered holds 2048 characters.
  EXPECT_EQ(engine_.calls, (std::vector<std::string>{"locate chrome", "scan 4,9", "locate chrome",
                                                     "read 4,9,0 of 2048", "locate chrome", "read 4,9,1 of 2048",
                                                     "locate chrome", "read 4,9,2 of 2048"}));

  engine_.calls.clear();
  binding.CleanCategory(L"chrome");
  // A clean locates once and cleans the one application found.
  EXPECT_EQ(engine_.calls, (std::vector<std::string>{"locate chrome", "clean 4,9 x1"}));
}

TEST_F(TraceEngineBindingTest, NegativeCountsFindNothingAndUninitialisedBindingsCallNothing) {
  TraceEngineBinding binding;
  Bind(&binding);
  engine_.calls.clear();
  // A negative count is reported as 0, and no read follows the scan.
  engine_.count = -2;
  EXPECT_EQ(binding.ScanCategory(L"x").count, 0);
  EXPECT_EQ(engine_.calls, (std::vector<std::string>{"locate x", "scan 4,9"}));

  // A binding whose init answered 0 calls nothing, not even locate.
  engine_ = FakeEngine{};
  engine_.initAnswer = 0;
  TraceEngineBinding failed;
  Bind(&failed);
  engine_.calls.clear();
  engine_.count = 3;
  EXPECT_EQ(failed.ScanCategory(L"x").count, 0);
  failed.CleanCategory(L"x");
  EXPECT_TRUE(engine_.calls.empty());
}

TEST(TraceEnginePathTest, TheEngineLiesInSweeperBesideTheProgramsFolder) {
  // The engine sits at Sweeper\Scourer.dll in the parent of the program's folder. A program at a
  // root or with no folder gives an empty path.
  EXPECT_EQ(TraceEnginePath(L"C:\\Suite\\sentinel\\Zeradoredavezi.exe"), L"C:\\Suite\\Sweeper\\Scourer.dll");
  EXPECT_EQ(TraceEnginePath(L"C:\\Zeradoredavezi.exe"), L"");
  EXPECT_EQ(TraceEnginePath(L"Zeradoredavezi.exe"), L"");
  EXPECT_EQ(ToThreadAnsi(L"chrome"), "chrome");
}

TEST(TraceEngineLoadTest, AFailedLoadLeavesTheBindingUninitialised) {
  std::vector<std::wstring> paths;
  TraceEngineBinding binding;
  // The loader is passed in; returning an empty ScopedModule makes the load fail after the one
  // path is asked.
  binding.Load(L"C:\\Suite\\sentinel\\Zeradoredavezi.exe", [&](const std::wstring& path) {
    paths.push_back(path);
    return ScopedModule();
  });
  EXPECT_EQ(paths, std::vector<std::wstring>{L"C:\\Suite\\Sweeper\\Scourer.dll"});
  EXPECT_FALSE(binding.IsInitialized());
  EXPECT_EQ(binding.ScanCategory(L"mru").count, 0);
}

// Runs the image's real engine against a RunMRU value written inside the ScratchRegistry, then
// checks that the clean removed it.
TEST(TraceEngineLoadTest, TheImagesEngineScansAndCleansRegistryTraces) {
  ScratchRegistry registry;
  ASSERT_TRUE(registry.ok());
  const std::wstring runMru = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU";
  RegKey key;
  ASSERT_EQ(key.Create(HKEY_CURRENT_USER, runMru, KEY_SET_VALUE | KEY_QUERY_VALUE), ERROR_SUCCESS);
  ASSERT_EQ(key.WriteString(L"a", L"notepad\\1"), ERROR_SUCCESS);

  TraceEngineBinding binding;
  binding.Load(SuiteImageFolder() + L"\\sentinel\\Zeradoredavezi.exe",
               [](const std::wstring& path) { return ScopedModule(::LoadLibraryW(path.c_str())); });
  ASSERT_TRUE(binding.IsInitialized());
  // An unknown id finds nothing rather than failing.
  EXPECT_EQ(binding.ScanCategory(L"no-such-category").count, 0);

  // MRU scans and mru cleans the same traces, so ids match whatever their case. A registry trace
  // reads as key path, colon, value name.
  const TraceScanResult result = binding.ScanCategory(L"MRU");
  EXPECT_EQ(result.count, 1);
  EXPECT_EQ(result.texts, std::vector<std::wstring>{L"HKEY_CURRENT_USER\\" + runMru + L":a"});
  binding.CleanCategory(L"mru");
  DWORD type = 0, bytes = 0;
  EXPECT_EQ(key.QueryValueInfo(L"a", &type, &bytes), ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace velamen::test
