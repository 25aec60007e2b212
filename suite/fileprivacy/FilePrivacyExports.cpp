// FilePrivacy.nmx: the suite's file-privacy plug-in. Its entry points are
// exported by number only (FilePrivacy.def); FilePrivacyContract.h gives
// their meaning. Without the kernel driver nothing reports accesses, so the
// plug-in keeps rules, switches and the log, and decides the accesses that
// are put to its engine object.

#include <windows.h>

#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <type_traits>

#include "suite/fileprivacy/EngineObject.h"
#include "suite/fileprivacy/RuleDocument.h"
#include "suite/fileprivacy/RuleStore.h"
#include "suite/fileprivacy/StoreLock.h"
#include "suite/fileprivacy/SwitchStore.h"

using namespace velamen::fileprivacy;

namespace {

// What the plug-in handed out and has not had back yet, so that a pointer
// it never made (or already took back) is ignored rather than freed.
template <typename T>
class HandedOut {
 public:
  // Returns its argument, so a caller can register an item and hand it out in one expression.
  T* Add(T* item) {
    const std::lock_guard<std::mutex> guard(lock_);
    items_.insert(item);
    return item;
  }
  // Answers true only once for each item Add recorded. A second release, or a pointer never added,
  // answers false, so the caller deletes each item at most once.
  bool Take(T* item) {
    const std::lock_guard<std::mutex> guard(lock_);
    return items_.erase(item) != 0;
  }

 private:
  std::mutex lock_;
  std::set<T*> items_;
};

// A function-local static is built on first use, so it exists before any entry point can reach it.
HandedOut<EngineObject>& Engines() {
  static HandedOut<EngineObject> engines;
  return engines;
}

HandedOut<wchar_t>& RuleTexts() {
  static HandedOut<wchar_t> texts;
  return texts;
}

// Only 0 and 1 are accepted. For example, on=2 answers 0 and writes nothing.
int Switch(DWORD protection, int on) {
  if (on != 0 && on != 1) return 0;
  return WriteSwitch(protection, on == 1) ? 1 : 0;
}

void Count(DWORD protection, ULONGLONG* count) {
  if (count != nullptr) *count = ReadBlockedCount(protection);
}

// Load, change and save all happen under one StoreLock, so a change made by another caller cannot
// land between the load and the save. Only this rule's key is rewritten.
int SetRuleEnabled(DWORD id, bool enabled) {
  StoreLock lock;
  RuleBook book = LoadRuleBook();
  Rule* rule = FindRule(book, id);
  if (rule == nullptr) return 0;
  rule->enabled = enabled;
  return SaveRule(book, id) ? 1 : 0;
}

}  // namespace

extern "C" {

// With nothrow, a failed allocation becomes a null result instead of an exception crossing the C
// entry point.
IEngineObject* __stdcall FpCreateEngine() {
  auto* engine = new (std::nothrow) EngineObject();
  return engine != nullptr ? Engines().Add(engine) : nullptr;
}

void __stdcall FpReleaseEngine(IEngineObject* engine) {
  // The cast pointer is only compared inside Take. It is deleted only when it is one
  // FpCreateEngine registered and has not yet been released.
  auto* object = static_cast<EngineObject*>(engine);
  if (Engines().Take(object)) delete object;
}

int __stdcall FpSwitchFileProtection(int on) { return Switch(kFileProtection, on); }
int __stdcall FpQueryFileProtection() { return ReadSwitches().fileOn ? 1 : 0; }
void __stdcall FpFileProtectionCount(ULONGLONG* count) { Count(kFileProtection, count); }

int __stdcall FpSwitchAccountProtection(int on) { return Switch(kAccountProtection, on); }
int __stdcall FpQueryAccountProtection() { return ReadSwitches().accountOn ? 1 : 0; }
void __stdcall FpAccountProtectionCount(ULONGLONG* count) { Count(kAccountProtection, count); }

int __stdcall FpGetRules(wchar_t** text) {
  // On every failure *text is left untouched.
  if (text == nullptr) return 0;
  std::wstring document;
  {
    // The inner scope releases the store lock before the copy is allocated.
    StoreLock lock;
    document = EncodeRuleDocument(LoadRuleBook());
  }
  auto* copy = new (std::nothrow) wchar_t[document.size() + 1];
  if (copy == nullptr) return 0;
  // The copy is size()+1 characters long, so the terminating zero comes along.
  std::memcpy(copy, document.c_str(), (document.size() + 1) * sizeof(wchar_t));
  *text = RuleTexts().Add(copy);
  return 1;
}

void __stdcall FpFreeRules(wchar_t* text) {
  if (RuleTexts().Take(text)) delete[] text;
}

DWORD __stdcall FpAddRule(const wchar_t* path, const wchar_t* trustedProgram, int type, const wchar_t* name) {
  // A negative type is refused here, before the cast to DWORD would turn it into a large value.
  if (path == nullptr || type < 0) return 0;
  StoreLock lock;
  RuleBook book = LoadRuleBook();
  bool changed = false;
  const DWORD id = AddRule(book, path, trustedProgram != nullptr ? trustedProgram : L"", static_cast<DWORD>(type),
                           name != nullptr ? name : L"", &changed);
  // The book is saved only when AddRule changed it. Adding a program the existing rule already
  // trusts just answers the rule's id without writing.
  if (id == 0 || (changed && !SaveRule(book, id))) return 0;
  return id;
}

int __stdcall FpRemoveRuleOrEntry(DWORD number, const wchar_t* path) {
  StoreLock lock;
  RuleBook book = LoadRuleBook();
  // A null path becomes empty, which asks for removal of the whole rule whose id is number.
  const std::optional<DWORD> changed = RemoveRuleOrEntry(book, number, path != nullptr ? path : L"");
  return changed && SaveRule(book, *changed) ? 1 : 0;
}

int __stdcall FpEnableRule(DWORD id) { return SetRuleEnabled(id, true); }
int __stdcall FpDisableRule(DWORD id) { return SetRuleEnabled(id, false); }

}  // extern "C"

// These checks make compilation fail if an export's type drifts from the function-pointer type the
// contract gives it.
static_assert(std::is_same_v<decltype(&FpCreateEngine), CreateEngineFn>);
static_assert(std::is_same_v<decltype(&FpReleaseEngine), ReleaseEngineFn>);
static_assert(std::is_same_v<decltype(&FpSwitchFileProtection), SwitchProtectionFn>);
static_assert(std::is_same_v<decltype(&FpQueryFileProtection), QueryProtectionFn>);
static_assert(std::is_same_v<decltype(&FpFileProtectionCount), ProtectionCountFn>);
static_assert(std::is_same_v<decltype(&FpGetRules), GetRulesFn>);
static_assert(std::is_same_v<decltype(&FpFreeRules), FreeRulesFn>);
static_assert(std::is_same_v<decltype(&FpAddRule), AddRuleFn>);
static_assert(std::is_same_v<decltype(&FpRemoveRuleOrEntry), RemoveRuleOrEntryFn>);
static_assert(std::is_same_v<decltype(&FpEnableRule), SetRuleEnabledFn>);
