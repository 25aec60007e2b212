#pragma once
// What the program and the suite's trace-cleaning engine (Sweeper\Scourer.dll)
// agree on: the exported entry points, their order and their signatures.
// Every entry point uses the C calling convention and is exported by name
// (pinned, with these ordinals, in Scourer.def).
//
// The engine's data file groups traces in two levels: a category (a heading
// such as "browsers") holds applications, and each application has a text
// id and its own trace rules. The program's "category id" strings are
// application ids; GetAppByIdEx turns one into the (category, application)
// index pair that every other call takes.
//
// Texts travel in caller-owned UTF-16 buffers: `length` holds the capacity in
// units on entry and the text's length without terminator on success; a
// buffer too small answers kTraceEngineMoreData with the capacity needed
// (terminator included) in `length`, and the buffer holds nothing.
//
// Threads: one engine serves one caller at a time, except StopEx and
// GetScaningItemEx, which may come from any thread while a scan runs.
// Nothing an engine hands out needs to be freed, except the icon of
// GetAppIconHandleEx.

#include <windows.h>

#include <cstdint>

namespace velamen::scourer {

// An engine made by CreateTraceEngine; it lives until the process ends.
using TraceEngineHandle = void*;

// No category or application: what GetAppByIdEx leaves for an unknown id, so
// that a caller that ignores its answer scans and cleans nothing.
inline constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

inline constexpr HRESULT kTraceEngineMoreData = HRESULT_FROM_WIN32(ERROR_MORE_DATA);
// Answered for a handle that is null or not initialised.
inline constexpr HRESULT kTraceEngineNotReady = HRESULT_FROM_WIN32(ERROR_NOT_READY);

// The kind of one trace, as GetAppScanResultEx reports it.
enum TraceKind : uint8_t { kTraceFile = 0, kTraceRegistryValue = 1, kTraceClipboard = 2 };

// Called during a scan for every trace found, in the order found; answering 0
// stops the scan (as StopEx does).
using TraceFoundCallback = int(__cdecl*)(void* context, uint32_t category, uint32_t application,
                                         const wchar_t* trace);

// Entry points in export order.
using CreateTraceEngineFn = TraceEngineHandle(__cdecl*)();
// Reads the data file beside the library; non-zero when the engine is usable.
using InitEngineExFn = int(__cdecl*)(TraceEngineHandle engine);
using GetTraceCategoryCountExFn = int(__cdecl*)(TraceEngineHandle engine);
// The category's display name.
using GetTraceCategoryExFn = HRESULT(__cdecl*)(TraceEngineHandle engine, uint32_t category, wchar_t* name,
                                               uint32_t* length);
// Application count of the category and the traces its applications' last
// scans found in total.
using GetCategoryInfoExFn = HRESULT(__cdecl*)(TraceEngineHandle engine, uint32_t category, uint32_t* applications,
                                              int32_t* traces);
// The category whose applications remove registry values only; -1 when none.
using GetRegistryCategoryIDFn = int(__cdecl*)(TraceEngineHandle engine);
// Scans every enabled application of every category.
using ScanExFn = HRESULT(__cdecl*)(TraceEngineHandle engine);
using StopExFn = HRESULT(__cdecl*)(TraceEngineHandle engine);
// Cleans what the last scan of every enabled application found.
using CleanExFn = HRESULT(__cdecl*)(TraceEngineHandle engine);
// Forgets every scan result, so that a clean deletes nothing until the next scan.
using ClearResultExFn = HRESULT(__cdecl*)(TraceEngineHandle engine);
// Null callback: none.
using SetScanCallbackFn = HRESULT(__cdecl*)(TraceEngineHandle engine, TraceFoundCallback callback, void* context);
using GetCategoryAppCountExFn = int(__cdecl*)(TraceEngineHandle engine, uint32_t category);
using GetCategoryAppNameExFn = HRESULT(__cdecl*)(TraceEngineHandle engine, uint32_t category, uint32_t application,
                                                 wchar_t* name, uint32_t* length);
// Finds the application's traces and remembers them as its result: `count`
// traces of `bytes` bytes in all (files only); `stopped` is 1 when StopEx
// ended the scan early (the result then holds what was found until then).
using ScanCategoryAppExFn = HRESULT(__cdecl*)(TraceEngineHandle engine, uint32_t category, uint32_t application,
                                              int32_t* count, int64_t* bytes, uint8_t* stopped);
// Deletes, for each of `count` applications, exactly the traces of its last
// scan that still match its rules; what could not be deleted (a file in use)
// stays in the result. S_OK when nothing remains, S_FALSE when something does.
using CleanCategoryAppExFn = HRESULT(__cdecl*)(TraceEngineHandle engine, uint32_t category,
                                               const uint32_t* applications, int32_t count);
// The number of traces in the application's result (after a clean: those
// that remain).
using CheckResultExFn = HRESULT(__cdecl*)(TraceEngineHandle engine, uint32_t category, uint32_t application,
                                          int32_t* count);
// The text of trace `index` of the result: a file's full path, or
// "HKEY_...\key:value" for a registry value; `kind` is a TraceKind.
using GetAppScanResultExFn = HRESULT(__cdecl*)(TraceEngineHandle engine, uint32_t category, uint32_t application,
                                               uint32_t index, wchar_t* buffer, uint32_t* length, uint8_t* kind);
// `id` is in the caller's ANSI code page, compared without regard to case.
// An unknown id sets both outputs to kNoIndex.
using GetAppByIdExFn = HRESULT(__cdecl*)(TraceEngineHandle engine, const char* id, uint32_t* category,
                                         uint32_t* application);
// The folder or key a running scan is looking at; empty between scans.
using GetScaningItemExFn = HRESULT(__cdecl*)(TraceEngineHandle engine, wchar_t* buffer, uint32_t* length);
// The icon of the application's installed program (the caller destroys it);
// null when the program is not installed.
using GetAppIconHandleExFn = HICON(__cdecl*)(TraceEngineHandle engine, uint32_t category, uint32_t application);
// 1 when the application's result holds traces, else 0.
using IsAppNeedCleanExFn = int(__cdecl*)(TraceEngineHandle engine, uint32_t category, uint32_t application);
// Shows trace `index` of the result in Explorer (files only).
using LocateItemExFn = HRESULT(__cdecl*)(TraceEngineHandle engine, uint32_t category, uint32_t application,
                                         uint32_t index);
// File name and full path of a running process of the application (whose
// files are then likely in use); S_FALSE and an empty text when none runs.
using GetAppRunningProcNameFn = HRESULT(__cdecl*)(TraceEngineHandle engine, uint32_t category,
                                                  uint32_t application, wchar_t* buffer, uint32_t* length);
using GetAppRunningProcExeFn = HRESULT(__cdecl*)(TraceEngineHandle engine, uint32_t category, uint32_t application,
                                                 wchar_t* buffer, uint32_t* length);
// Ends the process only when it runs a program named by some application of
// the data file; E_ACCESSDENIED for any other process.
using TerminateRunningProcessFn = HRESULT(__cdecl*)(TraceEngineHandle engine, uint32_t processId);
// Ends every running process of the application.
using TerminateAppRunningProcFn = HRESULT(__cdecl*)(TraceEngineHandle engine, uint32_t category,
                                                    uint32_t application);
// Optional. Property "enabled" with value "0" or "1" takes the application
// out of, or back into, ScanEx and CleanEx.
using SetAppPropertyFn = HRESULT(__cdecl*)(TraceEngineHandle engine, uint32_t category, uint32_t application,
                                           const wchar_t* name, const wchar_t* value);

// The names a binding resolves, in the order it resolves them; the last one
// may be missing from an engine.
inline constexpr const char* kTraceEngineExports[] = {
    "CreateTraceEngine",     "InitEngineEx",           "GetTraceCategoryCountEx", "GetTraceCategoryEx",
    "GetCategoryInfoEx",     "GetRegistryCategoryID",  "ScanEx",                  "StopEx",
    "CleanEx",               "ClearResultEx",          "SetScanCallback",         "GetCategoryAppCountEx",
    "GetCategoryAppNameEx",  "ScanCategoryAppEx",      "CleanCategoryAppEx",      "CheckResultEx",
    "GetAppScanResultEx",    "GetAppByIdEx",           "GetScaningItemEx",        "GetAppIconHandleEx",
    "IsAppNeedCleanEx",      "LocateItemEx",           "GetAppRunningProcName",   "GetAppRunningProcExe",
    "TerminateRunningProcess", "TerminateAppRunningProc", "SetAppProperty"};
inline constexpr size_t kRequiredTraceEngineExports = 26;

}  // namespace velamen::scourer
