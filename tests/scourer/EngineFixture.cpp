/*
 * Implements the scourer engine fixture. SetUp resolves the scratch folder to its long-name form,
 * maps the known folders below it in a FakeEnvironment, loads the shipped trace rules and builds a
 * TraceEngine over them. The helpers turn an application id into its (category, application) pair
 * with Find, then call the engine's Scan, Clean or result queries. A missing engine answer becomes
 * a fixed fallback value.
 */
#include "tests/scourer/EngineFixture.h"

#include <windows.h>

#include "suite/scourer/TraceRules.h"
#include "tests/support/SuiteImage.h"

namespace velamen::test {

// An unknown name yields an empty string, and Variable below does the same.
std::wstring FakeEnvironment::KnownFolder(std::wstring_view name) const {
  const auto found = folders.find(name);
  return found != folders.end() ? found->second : std::wstring();
}

std::wstring FakeEnvironment::Variable(std::wstring_view name) const {
  const auto found = variables.find(name);
  return found != variables.end() ? found->second : std::wstring();
}

void EngineFixture::SetUp() {
  const std::wstring scratch = scratch_.path().wstring();
  // Called with no buffer, GetLongPathNameW returns the size needed including the terminator. On
  // success it returns the length without it, so the resize drops the extra character. A failure
  // returns 0, and the assert catches the empty result.
  root_.assign(::GetLongPathNameW(scratch.c_str(), nullptr, 0), L'\0');
  root_.resize(::GetLongPathNameW(scratch.c_str(), root_.data(), static_cast<DWORD>(root_.size())));
  ASSERT_FALSE(root_.empty());
  while (root_.back() == L'\\') root_.pop_back();
  // The known folders point below the root whether or not a test has created them yet.
  environment_.folders[L"LocalAppData"] = Path(L"Local");
  environment_.folders[L"RoamingAppData"] = Path(L"Roaming");
  environment_.folders[L"Recent"] = Path(L"Roaming\\Microsoft\\Windows\\Recent");
  std::wstring error;
  std::optional<scourer::TraceRules> rules =
      scourer::LoadTraceRules(SuiteImageFolder() + L"\\Sweeper\\ScourerRules.ini", &error);
  // The error is narrowed character by character.
  ASSERT_TRUE(rules) << std::string(error.begin(), error.end());
  engine_ = std::make_unique<scourer::TraceEngine>(std::move(*rules), environment_);
}

void EngineFixture::Write(const std::wstring& relative, size_t bytes) const {
  scratch_.WriteFile(relative, std::string(bytes, 'x'));
}

bool EngineFixture::Exists(const std::wstring& relative) const {
  return ::GetFileAttributesW(Path(relative).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::pair<uint32_t, uint32_t> EngineFixture::Find(const std::wstring& id) const {
  uint32_t category = scourer::kNoIndex, application = scourer::kNoIndex;
  // On failure, both indices stay kNoIndex.
  EXPECT_TRUE(engine_->FindApplication(id, &category, &application)) << "no application " << id.size();
  return {category, application};
}

scourer::ScanSummary EngineFixture::Scan(const std::wstring& id) {
  const auto [category, application] = Find(id);
  // When the engine gives no summary, {-1, -1, true} is returned.
  return engine_->Scan(category, application).value_or(scourer::ScanSummary{-1, -1, true});
}

int32_t EngineFixture::Clean(const std::wstring& id) {
  const auto [category, application] = Find(id);
  return engine_->Clean(category, application).value_or(-1);
}

std::set<std::wstring> EngineFixture::Result(const std::wstring& id) const {
  const auto [category, application] = Find(id);
  std::set<std::wstring> texts;
  // A missing count counts as zero. Texts go into a set, so order and duplicates do not matter.
  const size_t count = engine_->ResultCount(category, application).value_or(0);
  for (size_t i = 0; i < count; ++i) texts.insert(engine_->ResultItem(category, application, i)->text);
  return texts;
}

std::set<std::wstring> EngineFixture::Paths(std::initializer_list<std::wstring> relative) const {
  std::set<std::wstring> paths;
  for (const std::wstring& one : relative) paths.insert(Path(one));
  return paths;
}

}  // namespace velamen::test
