/*
 * Finds the trace engine's library two folders above the program and resolves its exports by name
 * into a typed table. It then creates and initialises one engine instance, which the scan and
 * clean calls share. Load builds the path, loads the library through the supplied loader and hands
 * a GetProcAddress lookup to Bind, which can also be given a lookup directly. Both return early
 * once initialized_ is set. Each per-category call first converts the category id to the thread's
 * ANSI code page and asks the engine for its category and application indices.
 */
#include "clean/TraceEngineBinding.h"

#include <array>

namespace velamen {
namespace {

using namespace scourer;

constexpr wchar_t kEngineRelativePath[] = L"\\Sweeper\\Scourer.dll";
// The text of one trace is read into a zeroed buffer of this many units.
constexpr uint32_t kTraceTextUnits = 2048;

constexpr size_t kEntryCount = std::size(kTraceEngineExports);
// The count comes from the contract's export list, and this check fails the build when an export
// and a member are added without the other.
static_assert(sizeof(TraceEngineEntries) == kEntryCount * sizeof(void*), "one member per export");

// The slot's own type picks Fn, so callers need no cast; the conversion passes through void* to go
// from FARPROC to each member's type.
template <typename Fn>
void Assign(Fn* slot, FARPROC address) {
  *slot = reinterpret_cast<Fn>(reinterpret_cast<void*>(address));
}

}  // namespace

bool ResolveTraceEngineEntries(const EntryLookup& lookup, TraceEngineEntries* entries) {
  // Every address is collected before any member is written, so a failed resolve leaves *entries
  // untouched.
  std::array<FARPROC, kEntryCount> found{};
  for (size_t i = 0; i < kEntryCount; ++i) {
    found[i] = lookup(kTraceEngineExports[i]);
    // Indices at or past kRequiredTraceEngineExports may come back null and are stored as null.
    if (found[i] == nullptr && i < kRequiredTraceEngineExports) return false;
  }
  // These lines must follow kTraceEngineExports order; the static_assert checks only the count,
  // not which address lands in which member.
  size_t i = 0;
  Assign(&entries->CreateTraceEngine, found[i++]);
  Assign(&entries->InitEngineEx, found[i++]);
  Assign(&entries->GetTraceCategoryCountEx, found[i++]);
  Assign(&entries->GetTraceCategoryEx, found[i++]);
  Assign(&entries->GetCategoryInfoEx, found[i++]);
  Assign(&entries->GetRegistryCategoryID, found[i++]);
  Assign(&entries->ScanEx, found[i++]);
  Assign(&entries->StopEx, found[i++]);
  Assign(&entries->CleanEx, found[i++]);
  Assign(&entries->ClearResultEx, found[i++]);
  Assign(&entries->SetScanCallback, found[i++]);
  Assign(&entries->GetCategoryAppCountEx, found[i++]);
  Assign(&entries->GetCategoryAppNameEx, found[i++]);
  Assign(&entries->ScanCategoryAppEx, found[i++]);
  Assign(&entries->CleanCategoryAppEx, found[i++]);
  Assign(&entries->CheckResultEx, found[i++]);
  Assign(&entries->GetAppScanResultEx, found[i++]);
  Assign(&entries->GetAppByIdEx, found[i++]);
  Assign(&entries->GetScaningItemEx, found[i++]);
  Assign(&entries->GetAppIconHandleEx, found[i++]);
  Assign(&entries->IsAppNeedCleanEx, found[i++]);
  Assign(&entries->LocateItemEx, found[i++]);
  Assign(&entries->GetAppRunningProcName, found[i++]);
  Assign(&entries->GetAppRunningProcExe, found[i++]);
  Assign(&entries->TerminateRunningProcess, found[i++]);
  Assign(&entries->TerminateAppRunningProc, found[i++]);
  Assign(&entries->SetAppProperty, found[i++]);
  return true;
}

// Removes the file name and then the program's folder: for "C:\Suite\Bin\app.exe" the slashes
// before app.exe and before Bin are found, giving "C:\Suite\Sweeper\Scourer.dll".
std::wstring TraceEnginePath(const std::wstring& programPath) {
  const size_t programSlash = programPath.rfind(L'\\');
  // With the slash at index 0 there is nothing before it; programSlash - 1 would wrap to the
  // largest size and find the same slash again.
  if (programSlash == std::wstring::npos || programSlash == 0) return {};
  const size_t folderSlash = programPath.rfind(L'\\', programSlash - 1);
  if (folderSlash == std::wstring::npos) return {};
  return programPath.substr(0, folderSlash) + kEngineRelativePath;
}

void TraceEngineBinding::Load(const std::wstring& programPath, const Loader& loader) {
  if (initialized_) return;
  const std::wstring path = TraceEnginePath(programPath);
  if (path.empty()) return;
  // module_ is replaced only when the loader returned a module, so a failed load leaves the
  // binding as it was and Load can be called again.
  ScopedModule module = loader(path);
  if (!module) return;
  module_ = std::move(module);
  const HMODULE handle = module_.get();
  // The lambda holds the raw handle; module_ keeps the library loaded for as long as the binding
  // lives.
  Bind([handle](const char* name) { return ::GetProcAddress(handle, name); });
}

void TraceEngineBinding::Bind(const EntryLookup& lookup) {
  if (initialized_) return;
  TraceEngineEntries entries;
  if (!ResolveTraceEngineEntries(lookup, &entries)) return;
  // entries_ is written only after every required export resolved.
  entries_ = entries;
  // If InitEngineEx answers 0, entries_ and engine_ stay set but initialized_ stays false, so
  // scans and cleans do nothing and a later Bind or Load creates another engine.
  engine_ = entries_.CreateTraceEngine();
  initialized_ = entries_.InitEngineEx(engine_) != 0;
}

TraceLocation TraceEngineBinding::Locate(const std::string& categoryId) const {
  // Left at "none" when the engine does not know the id, whatever it answers.
  TraceLocation location;
  entries_.GetAppByIdEx(engine_, categoryId.c_str(), &location.category, &location.application);
  return location;
}

TraceScanResult TraceEngineBinding::ScanCategory(const std::wstring& categoryId) const {
  TraceScanResult result;
  if (!initialized_) return result;
  const std::string id = ToThreadAnsi(categoryId);
  // The first location serves the scan call; the read loop below asks for it again before each
  // trace.
  TraceLocation location = Locate(id);
  int32_t count = 0;
  int64_t bytes = 0;
  uint8_t stopped = 0;
  entries_.ScanCategoryAppEx(engine_, location.category, location.application, &count, &bytes, &stopped);
  // A negative count from the engine becomes 0, so the loop reads nothing.
  result.count = count > 0 ? count : 0;
  std::wstring buffer;
  for (int32_t index = 0; index < result.count; ++index) {
    location = Locate(id);
    // The buffer is zeroed before every read, so a read that writes nothing yields an empty text,
    // which is then dropped.
    buffer.assign(kTraceTextUnits, L'\0');
    // The length goes in as the buffer's capacity; whatever the engine writes back is not used,
    // and only the terminator decides where the text ends.
    uint32_t length = kTraceTextUnits;
    uint8_t kind = 0;
    entries_.GetAppScanResultEx(engine_, location.category, location.application, static_cast<uint32_t>(index),
                                buffer.data(), &length, &kind);
    // The text ends at its terminator; the buffer's last unit stays one,
    // whatever the engine wrote, so the text never runs off the buffer.
    buffer.back() = L'\0';
    buffer.resize(buffer.find(L'\0'));
    // Empty texts are skipped, so texts.size() can be smaller than count.
    if (!buffer.empty()) result.texts.push_back(buffer);
  }
  return result;
}

void TraceEngineBinding::CleanCategory(const std::wstring& categoryId) const {
  if (!initialized_) return;
  const TraceLocation location = Locate(ToThreadAnsi(categoryId));
  // The application index is passed as a one-element array with a count of 1.
  entries_.CleanCategoryAppEx(engine_, location.category, &location.application, 1);
}

std::string ToThreadAnsi(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int needed = ::WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  // The first call only sizes the result and the second fills it; the explicit input length means
  // no terminator is converted or counted. A failed sizing gives an empty string.
  std::string narrow(static_cast<size_t>(needed), '\0');
  ::WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), size, narrow.data(), needed, nullptr, nullptr);
  return narrow;
}

}  // namespace velamen
