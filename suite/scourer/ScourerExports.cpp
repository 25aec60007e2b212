// Scourer.dll: the suite's trace-cleaning engine. The exports translate the
// C contract (TraceEngineContract.h) into calls on a TraceEngine; handles
// are checked against the engines this library made, so a stale or foreign
// pointer is refused rather than followed.

#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>

#include "common/CaseInsensitive.h"
#include "common/ModulePath.h"
#include "suite/scourer/AppProcesses.h"
#include "suite/scourer/MachineEnvironment.h"
#include "suite/scourer/TraceEngine.h"
#include "suite/scourer/TraceEngineContract.h"

using namespace velamen;
using namespace velamen::scourer;

namespace {

// Looked up in the folder that holds this DLL.
constexpr wchar_t kRulesFileName[] = L"ScourerRules.ini";

// One per handle. InitEngineEx builds engine lazily under initLock and then publishes it through
// ready, which stays null until then; the other exports read only ready, so they see either null
// or a fully built engine. environment is declared before engine, so it is destroyed after the
// engine that is built with it.
struct EngineInstance {
  MachineEnvironment environment;
  std::mutex initLock;
  std::unique_ptr<TraceEngine> engine;
  std::atomic<TraceEngine*> ready{nullptr};
};

// Function-local statics are built on first use, whatever the order of static initialisation.
std::mutex& InstancesLock() {
  static std::mutex lock;
  return lock;
}

std::set<EngineInstance*>& Instances() {
  static std::set<EngineInstance*> instances;
  return instances;
}

// The handle is only cast and looked up by address; a pointer not in the set yields null and is
// never dereferenced.
EngineInstance* Instance(TraceEngineHandle handle) {
  std::lock_guard lock(InstancesLock());
  auto found = Instances().find(static_cast<EngineInstance*>(handle));
  return found != Instances().end() ? *found : nullptr;
}

// Null both for an unknown handle and for an instance whose InitEngineEx has not yet succeeded.
TraceEngine* Ready(TraceEngineHandle handle) {
  EngineInstance* instance = Instance(handle);
  return instance != nullptr ? instance->ready.load() : nullptr;
}

// Finds this DLL from an address inside it rather than from the host executable; with
// UNCHANGED_REFCOUNT there is no module reference to release.
std::wstring RulesFilePath() {
  HMODULE self = nullptr;
  if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&RulesFilePath), &self)) {
    return {};
  }
  std::wstring path = ModuleFilePath(self);
  const size_t slash = path.rfind(L'\\');
  if (slash == std::wstring::npos) return {};
  // Example: "C:\App\Scourer.dll" becomes "C:\App\ScourerRules.ini".
  return path.substr(0, slash + 1) + kRulesFileName;
}

// On entry *length is the buffer's capacity in characters. A null buffer or too small a capacity
// sets *length to the size including the terminator and returns kTraceEngineMoreData; on success
// *length is the size without it. Example: "abc" with capacity 3 gives 4 and kTraceEngineMoreData;
// with capacity 4 it copies and gives 3.
HRESULT CopyText(const std::wstring& text, wchar_t* buffer, uint32_t* length) {
  if (length == nullptr) return E_POINTER;
  if (buffer == nullptr || *length <= text.size()) {
    *length = static_cast<uint32_t>(text.size() + 1);
    return kTraceEngineMoreData;
  }
  text.copy(buffer, text.size());
  buffer[text.size()] = L'\0';
  *length = static_cast<uint32_t>(text.size());
  return S_OK;
}

std::wstring WideFromAnsi(const char* text) {
  const int needed = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  // With length -1 the count includes the terminator, so 0 (failure) and 1 (empty text) both give
  // an empty result.
  if (needed <= 1) return {};
  std::wstring wide(static_cast<size_t>(needed), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), needed);
  wide.resize(static_cast<size_t>(needed - 1));
  return wide;
}

// Only the first process found is reported. When none runs, an empty string is copied and S_FALSE
// returned, unless CopyText fails first.
HRESULT CopyRunningProcess(TraceEngineHandle handle, uint32_t category, uint32_t application, wchar_t* buffer,
                           uint32_t* length, bool fullPath) {
  TraceEngine* engine = Ready(handle);
  if (engine == nullptr) return kTraceEngineNotReady;
  const ApplicationRules* rules = engine->Application(category, application);
  if (rules == nullptr) return E_INVALIDARG;
  const std::vector<RunningProcess> running = FindRunningProcesses(rules->programs);
  if (running.empty()) {
    const HRESULT copied = CopyText({}, buffer, length);
    return FAILED(copied) ? copied : S_FALSE;
  }
  return CopyText(fullPath ? running.front().path : running.front().name, buffer, length);
}

// Compares the name, in any case, with every program of every application in every category.
bool IsAnyApplicationProgram(const TraceEngine& engine, const std::wstring& name) {
  for (uint32_t c = 0; c < engine.CategoryCount(); ++c) {
    for (const ApplicationRules& application : engine.Category(c)->applications) {
      for (const std::wstring& program : application.programs) {
        if (EqualsIgnoringCase(program, name)) return true;
      }
    }
  }
  return false;
}

}  // namespace

extern "C" {

// The instance is registered before it is returned, so later exports accept the handle; release
// passes ownership to the caller's handle. No rules are loaded until InitEngineEx.
__declspec(dllexport) TraceEngineHandle __cdecl CreateTraceEngine() {
  auto instance = std::make_unique<EngineInstance>();
  std::lock_guard lock(InstancesLock());
  Instances().insert(instance.get());
  return instance.release();
}

// initLock serialises concurrent calls, and a ready instance returns 1 at once, so rules load only
// once; a failed load leaves ready null, and a later call tries again.
__declspec(dllexport) int __cdecl InitEngineEx(TraceEngineHandle handle) {
  EngineInstance* instance = Instance(handle);
  if (instance == nullptr) return 0;
  std::lock_guard lock(instance->initLock);
  if (instance->ready) return 1;
  const std::wstring path = RulesFilePath();
  std::wstring error;
  std::optional<TraceRules> rules = LoadTraceRules(path, &error);
  if (!rules) {
    // The engine has no window and no log of its own: a debugger or a
    // debug-output viewer shows why it stays unusable.
    ::OutputDebugStringW((L"Scourer: " + path + L" refused: " + error + L"\n").c_str());
    return 0;
  }
  instance->engine = std::make_unique<TraceEngine>(std::move(*rules), instance->environment);
  // ready is set only after the engine is fully stored, so readers never get an unfinished engine.
  instance->ready = instance->engine.get();
  return 1;
}

__declspec(dllexport) int __cdecl GetTraceCategoryCountEx(TraceEngineHandle handle) {
  TraceEngine* engine = Ready(handle);
  // Returns 0 both when the engine is not ready and when it has no categories.
  return engine != nullptr ? static_cast<int>(engine->CategoryCount()) : 0;
}

__declspec(dllexport) HRESULT __cdecl GetTraceCategoryEx(TraceEngineHandle handle, uint32_t category, wchar_t* name,
                                                         uint32_t* length) {
  TraceEngine* engine = Ready(handle);
  if (engine == nullptr) return kTraceEngineNotReady;
  const CategoryRules* rules = engine->Category(category);
  return rules != nullptr ? CopyText(rules->name, name, length) : E_INVALIDARG;
}

__declspec(dllexport) HRESULT __cdecl GetCategoryInfoEx(TraceEngineHandle handle, uint32_t category,
                                                        uint32_t* applications, int32_t* traces) {
  TraceEngine* engine = Ready(handle);
  if (engine == nullptr) return kTraceEngineNotReady;
  const CategoryRules* rules = engine->Category(category);
  if (rules == nullptr) return E_INVALIDARG;
  if (applications != nullptr) *applications = static_cast<uint32_t>(rules->applications.size());
  if (traces != nullptr) *traces = engine->CategoryResultCount(category);
  return S_OK;
}

__declspec(dllexport) int __cdecl GetRegistryCategoryID(TraceEngineHandle handle) {
  TraceEngine* engine = Ready(handle);
  // -1 when the handle is unknown or the engine not ready.
  return engine != nullptr ? engine->RegistryCategory() : -1;
}

__declspec(dllexport) HRESULT __cdecl ScanEx(TraceEngineHandle handle) {
  TraceEngine* engine = Ready(handle);
  if (engine == nullptr) return kTraceEngineNotReady;
  // S_FALSE tells the caller the scan was stopped before it finished.
  return engine->ScanAll().stopped ? S_FALSE : S_OK;
}

__declspec(dllexport) HRESULT __cdecl StopEx(TraceEngineHandle handle) {
  TraceEngine* engine = Ready(handle);
  if (engine == nullptr) return kTraceEngineNotReady;
  // Records the request and returns without waiting for a running scan.
  engine->RequestStop();
  return S_OK;
}

__declspec(dllexport) HRESULT __cdecl CleanEx(TraceEngineHandle handle) {
  TraceEngine* engine = Ready(handle);
  if (engine == nullptr) return kTraceEngineNotReady;
  // S_FALSE whenever CleanAll reports false.
  return engine->CleanAll() ? S_OK : S_FALSE;
}

__declspec(dllexport) HRESULT __cdecl ClearResultEx(TraceEngineHandle handle) {
  TraceEngine* engine = Ready(handle);
  if (engine == nullptr) return kTraceEngineNotReady;
  engine->ClearResults();
  return S_OK;
}

__declspec(dllexport) HRESULT __cdecl SetScanCallback(TraceEngineHandle handle, TraceFoundCallback callback,
                                                      void* context) {
  TraceEngine* engine = Ready(handle);
  if (engine == nullptr) return kTraceEngineNotReady;
  engine->SetCallback(callback, context);
  return S_OK;
}

__declspec(dllexport) int __cdecl GetCategoryAppCountEx(TraceEngineHandle handle, uint32_t category) {
  TraceEngine* engine = Ready(handle);
  const CategoryRules* rules = engine != nullptr ? engine->Category(category) : nullptr;
  // 0 for an unknown handle, an engine that is not ready or a bad category, alike.
  return rules != nullptr ? static_cast<int>(rules->applications.size()) : 0;
}

__declspec(dllexport) HRESULT __cdecl GetCategoryAppNameEx(TraceEngineHandle handle, uint32_t category,
                                                           uint32_t application, wchar_t* name, uint32_t* length) {
  TraceEngine* engine = Ready(handle);
  if (engine == nullptr) return kTraceEngineNotReady;
  const ApplicationRules* rules = engine->Application(category, application);
  return rules != nullptr ? CopyText(rules->name, name, length) : E_INVALIDARG;
}

__declspec(dllexport) HRESULT __cdecl ScanCategoryAppEx(TraceEngineHandle handle, uint32_t category,
                                                        uint32_t application, int32_t* count, int64_t* bytes,
                                                        uint8_t* stopped) {
  TraceEngine* engine = Ready(handle);
  if (engine == nullptr) return kTraceEngineNotReady;
  // No summary means the indices are out of range; each output pointer may be null and is then
  // skipped.
  const std::optional<ScanSummary> summary = engine->Scan(category, application);
  if (!summary) return E_INVALIDARG;
  if (count != nullptr) *count = summary->count;
  if (bytes != nullptr) *bytes = summary->bytes;
  if (stopped != nullptr) *stopped = summary->stopped ? 1 : 0;
  return S_OK;
}

__declspec(dllexport) HRESULT __cdecl CleanCategoryAppEx(TraceEngineHandle handle, uint32_t category,
                                                         const uint32_t* applications, int32_t count) {
  TraceEngine* engine = Ready(handle);
  if (engine == nullptr) return kTraceEngineNotReady;
  // A null array or negative count is refused before anything is cleaned.
  if (applications == nullptr || count < 0) return E_INVALIDARG;
  bool allGone = true;
  for (int32_t i = 0; i < count; ++i) {
    // Applications are cleaned in the order given; a bad index ends the loop with E_INVALIDARG,
    // after the earlier ones have already been cleaned.
    const std::optional<int32_t> remaining = engine->Clean(category, applications[i]);
    if (!remaining) return E_INVALIDARG;
    allGone = allGone && *remaining == 0;
  }
  return allGone ? S_OK : S_FALSE;
}

__declspec(dllexport) HRESULT __cdecl CheckResultEx(TraceEngineHandle handle, uint32_t category,
                                                    uint32_t application, int32_t* count) {
  TraceEngine* engine = Ready(handle);
  if (engine == nullptr) return kTraceEngineNotReady;
  const std::optional<size_t> size = engine->ResultCount(category, application);
  if (!size) return E_INVALIDARG;
  // Indices are checked first, so bad indices give E_INVALIDARG even when count is null.
  if (count == nullptr) return E_POINTER;
  *count = static_cast<int32_t>(*size);
  return S_OK;
}

__declspec(dllexport) HRESULT __cdecl GetAppScanResultEx(TraceEngineHandle handle, uint32_t category,
                                                         uint32_t application, uint32_t index, wchar_t* buffer,
                                                         uint32_t* length, uint8_t* kind) {
  TraceEngine* engine = Ready(handle);
  if (engine == nullptr) return kTraceEngineNotReady;
  const std::optional<Trace> trace = engine->ResultItem(category, application, index);
  if (!trace) return E_INVALIDARG;
  // kind is written before the copy, so a call that only asks for the size still gets it.
  if (kind != nullptr) *kind = trace->kind;
  return CopyText(trace->text, buffer, length);
}

__declspec(dllexport) HRESULT __cdecl GetAppByIdEx(TraceEngineHandle handle, const char* id, uint32_t* category,
                                                   uint32_t* application) {
  // Both outputs are set to kNoIndex before any other check, so every early return after this
  // point leaves them at kNoIndex.
  if (category == nullptr || application == nullptr) return E_POINTER;
  *category = kNoIndex;
  *application = kNoIndex;
  TraceEngine* engine = Ready(handle);
  if (engine == nullptr) return kTraceEngineNotReady;
  if (id == nullptr) return E_INVALIDARG;
  // id is narrow text converted with the system ANSI code page before the lookup.
  return engine->FindApplication(WideFromAnsi(id), category, application) ? S_OK
                                                                           : HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
}

__declspec(dllexport) HRESULT __cdecl GetScaningItemEx(TraceEngineHandle handle, wchar_t* buffer, uint32_t* length) {
  TraceEngine* engine = Ready(handle);
  if (engine == nullptr) return kTraceEngineNotReady;
  return CopyText(engine->CurrentItem(), buffer, length);
}

__declspec(dllexport) HICON __cdecl GetAppIconHandleEx(TraceEngineHandle handle, uint32_t category,
                                                      uint32_t application) {
  TraceEngine* engine = Ready(handle);
  const ApplicationRules* rules = engine != nullptr ? engine->Application(category, application) : nullptr;
  // Null for an unknown handle, an engine that is not ready or bad indices.
  return rules != nullptr ? InstalledProgramIcon(rules->programs) : nullptr;
}

__declspec(dllexport) int __cdecl IsAppNeedCleanEx(TraceEngineHandle handle, uint32_t category,
                                                   uint32_t application) {
  TraceEngine* engine = Ready(handle);
  const std::optional<size_t> size = engine != nullptr ? engine->ResultCount(category, application) : std::nullopt;
  // 0 for an unknown handle, an engine that is not ready or bad indices, exactly as for no
  // results.
  return size && *size > 0 ? 1 : 0;
}

__declspec(dllexport) HRESULT __cdecl LocateItemEx(TraceEngineHandle handle, uint32_t category, uint32_t application,
                                                   uint32_t index) {
  TraceEngine* engine = Ready(handle);
  if (engine == nullptr) return kTraceEngineNotReady;
  const std::optional<Trace> trace = engine->ResultItem(category, application, index);
  if (!trace) return E_INVALIDARG;
  // Only file traces can be shown in Explorer; any other kind gives E_NOTIMPL.
  if (trace->kind != kTraceFile) return E_NOTIMPL;
  // "/select," opens the folder with the item selected; the quotes keep a path with spaces whole.
  const std::wstring arguments = L"/select,\"" + trace->text + L"\"";
  const auto started = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(nullptr, L"open", L"explorer.exe", arguments.c_str(), nullptr, SW_SHOWNORMAL));
  // ShellExecuteW returns a value greater than 32 on success.
  return started > 32 ? S_OK : E_FAIL;
}

__declspec(dllexport) HRESULT __cdecl GetAppRunningProcName(TraceEngineHandle handle, uint32_t category,
                                                            uint32_t application, wchar_t* buffer, uint32_t* length) {
  return CopyRunningProcess(handle, category, application, buffer, length, false);
}

__declspec(dllexport) HRESULT __cdecl GetAppRunningProcExe(TraceEngineHandle handle, uint32_t category,
                                                           uint32_t application, wchar_t* buffer, uint32_t* length) {
  return CopyRunningProcess(handle, category, application, buffer, length, true);
}

__declspec(dllexport) HRESULT __cdecl TerminateRunningProcess(TraceEngineHandle handle, uint32_t processId) {
  TraceEngine* engine = Ready(handle);
  if (engine == nullptr) return kTraceEngineNotReady;
  const std::optional<std::wstring> name = RunningProcessName(processId);
  if (!name) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  // Only a process whose name matches a program of some application, in any category, may be
  // ended; any other gets E_ACCESSDENIED.
  if (!IsAnyApplicationProgram(*engine, *name)) return E_ACCESSDENIED;
  return TerminateProcessById(processId) ? S_OK : E_FAIL;
}

__declspec(dllexport) HRESULT __cdecl TerminateAppRunningProc(TraceEngineHandle handle, uint32_t category,
                                                              uint32_t application) {
  TraceEngine* engine = Ready(handle);
  if (engine == nullptr) return kTraceEngineNotReady;
  const ApplicationRules* rules = engine->Application(category, application);
  if (rules == nullptr) return E_INVALIDARG;
  bool all = true;
  for (const RunningProcess& process : FindRunningProcesses(rules->programs)) {
    // The call comes before && so every process is tried even after one fails.
    all = TerminateProcessById(process.id) && all;
  }
  return all ? S_OK : E_FAIL;
}

__declspec(dllexport) HRESULT __cdecl SetAppProperty(TraceEngineHandle handle, uint32_t category,
                                                     uint32_t application, const wchar_t* name, const wchar_t* value) {
  TraceEngine* engine = Ready(handle);
  if (engine == nullptr) return kTraceEngineNotReady;
  if (name == nullptr || value == nullptr) return E_POINTER;
  // "enabled" is the only property, and its value must be exactly "0" or "1".
  if (std::wstring_view(name) != L"enabled") return E_NOTIMPL;
  const std::wstring_view flag(value);
  if (flag != L"0" && flag != L"1") return E_INVALIDARG;
  return engine->SetEnabled(category, application, flag == L"1") ? S_OK : E_INVALIDARG;
}

}  // extern "C"
