#pragma once
// What the program and the suite's utility library (Dureviv.dll) agree on:
// interface and class identifiers, the COM-style interfaces in slot order and
// the exported entry points with their signatures. Exports are undecorated on
// every target (pinned in Dureviv.def).

#include <windows.h>
#include <unknwn.h>

namespace velamen::dureviv {

// {FF6F9F16-F442-4C89-9042-528847DC768D}: the utility object of CreateObject.
inline constexpr GUID kIidUtility = {0xff6f9f16, 0xf442, 0x4c89, {0x90, 0x42, 0x52, 0x88, 0x47, 0xdc, 0x76, 0x8d}};

// {5252E97B-5D16-4406-97E8-7BA19C19A1CE}: the usage-reporting object.
inline constexpr GUID kClsidUsageReport = {
    0x5252e97b, 0x5d16, 0x4406, {0x97, 0xe8, 0x7b, 0xa1, 0x9c, 0x19, 0xa1, 0xce}};

// The utility object lives for the whole run of a suite program: Init when
// the program starts, Uninit before it ends.
struct IUtility : IUnknown {
  // Start of the current run as recorded by Init (UTC); E_UNEXPECTED before Init.
  virtual HRESULT __stdcall GetStartTime(FILETIME* start) = 0;  // slot 3
  virtual HRESULT __stdcall Init() = 0;                         // slot 4
  virtual HRESULT __stdcall Uninit() = 0;                       // slot 5
};

// One usage record at a time: fields are collected with AddField and the
// record leaves with Send, which also starts the next, empty record. Not
// thread-safe: one thread drives an object.
struct IUsageReport : IUnknown {
  virtual HRESULT __stdcall SetProductId(const wchar_t* product) = 0;  // slot 3
  virtual HRESULT __stdcall SetChannelId(const wchar_t* channel) = 0;  // slot 4
  // flags must be 0; a name given twice keeps the last value.
  virtual HRESULT __stdcall AddField(const wchar_t* name, const wchar_t* value, DWORD flags) = 0;
  // Stores the record in the outbox and/or posts it to the collector; the
  // network part gives up after timeoutMs.
  virtual HRESULT __stdcall Send(DWORD timeoutMs) = 0;
};

// "CreateObject": the utility object for kIidUtility (or IUnknown).
inline constexpr char kCreateObjectExport[] = "CreateObject";
using CreateObjectFn = HRESULT(__stdcall*)(REFIID iid, void** object);

// "CreateReportObject" / "DestroyReportObject": the reporting object by class
// identifier, and its disposal. Objects made by the first must be given back
// to the second (not merely released), which also lets the library drop its
// network state when the last one goes.
inline constexpr char kCreateReportObjectExport[] = "CreateReportObject";
inline constexpr char kDestroyReportObjectExport[] = "DestroyReportObject";
using CreateReportObjectFn = HRESULT(__stdcall*)(REFCLSID clsid, IUsageReport** object);
using DestroyReportObjectFn = void(__stdcall*)(IUsageReport* object);

// "LaunchProcessAsUser": starts a program as the interactive user; same
// parameters and result as CreateProcessW.
inline constexpr char kLaunchProcessAsUserExport[] = "LaunchProcessAsUser";
using LaunchProcessAsUserFn = decltype(&::CreateProcessW);

}  // namespace velamen::dureviv
