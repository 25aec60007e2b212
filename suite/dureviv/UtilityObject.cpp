/*
 * Implements the run bookkeeping of the utility object. Init stamps start_ with the current
 * FILETIME and stores it as a QWORD in HKCU. Uninit turns the elapsed ticks into whole seconds and
 * stores them as a DWORD. running_ makes a repeated Init or Uninit return S_FALSE and change
 * nothing.
 */
#include "suite/dureviv/UtilityObject.h"

#include "common/RegKey.h"
#include "suite/dureviv/UsageSettings.h"

namespace velamen::dureviv {
namespace {

ULONGLONG Now() {
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  // Joins the two halves into one count of 100-ns ticks since 1601, the unit FILETIME uses.
  return (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

constexpr ULONGLONG kTicksPerSecond = 10'000'000;

}  // namespace

HRESULT UtilityObject::GetStartTime(FILETIME* start) {
  if (start == nullptr) return E_POINTER;
  // A value of 0 marks "not started". start_ keeps its value after Uninit, so the start time can
  // still be read then.
  if (start_ == 0) return E_UNEXPECTED;
  start->dwLowDateTime = static_cast<DWORD>(start_);
  start->dwHighDateTime = static_cast<DWORD>(start_ >> 32);
  return S_OK;
}

HRESULT UtilityObject::Init() {
  if (running_) return S_FALSE;
  running_ = true;
  start_ = Now();
  // The record is a convenience for support; a run goes on without it.
  RegKey key;
  if (key.Create(HKEY_CURRENT_USER, kUsageKey, KEY_SET_VALUE) == ERROR_SUCCESS) {
    (void)key.WriteQword(kLastStartValue, start_);
  }
  return S_OK;
}

HRESULT UtilityObject::Uninit() {
  if (!running_) return S_FALSE;
  running_ = false;
  // For example, 25,000,000,000 elapsed ticks divide to 2,500 seconds; any remainder is dropped.
  const ULONGLONG seconds = (Now() - start_) / kTicksPerSecond;
  RegKey key;
  // A run longer than MAXDWORD seconds is stored as MAXDWORD instead of wrapping. A failed write
  // is ignored, as in Init.
  if (key.Create(HKEY_CURRENT_USER, kUsageKey, KEY_SET_VALUE) == ERROR_SUCCESS) {
    (void)key.WriteDword(kLastRunSecondsValue, static_cast<DWORD>(seconds > MAXDWORD ? MAXDWORD : seconds));
  }
  return S_OK;
}

}  // namespace velamen::dureviv
