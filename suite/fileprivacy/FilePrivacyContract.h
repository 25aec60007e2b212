#pragma once
// What the program and the suite's file-privacy plug-in (FilePrivacy.nmx)
// agree on: the entry points, exported by number only, with their
// signatures; the engine object in slot order; the 1080-byte access-log
// record; the keys of the rule document that entry 101 hands out.

#include <windows.h>

#include <cstddef>

namespace velamen::fileprivacy {

// Entry points by number (FilePrivacy.def pins them; no names are exported).
enum Ordinal : WORD {
  kCreateEngineOrdinal = 10,
  kReleaseEngineOrdinal = 11,
  kSwitchFileProtectionOrdinal = 20,
  kQueryFileProtectionOrdinal = 21,
  kFileProtectionCountOrdinal = 23,
  kSwitchAccountProtectionOrdinal = 30,
  kQueryAccountProtectionOrdinal = 31,
  kAccountProtectionCountOrdinal = 33,
  kGetRulesOrdinal = 101,
  kFreeRulesOrdinal = 102,
  kAddRuleOrdinal = 103,
  kRemoveRuleOrEntryOrdinal = 104,
  kEnableRuleOrdinal = 105,
  kDisableRuleOrdinal = 106,
};

// Operations of an access (bits of the record's operation field).
enum AccessOperation : DWORD {
  kOperationCreate = 1,
  kOperationOpen = 2,
  kOperationRead = 4,
  kOperationWrite = 8,
  kOperationRename = 16,
  kOperationDelete = 32,
};

enum AccessResult : DWORD {
  kAccessBlocked = 0,
  kAccessLetThrough = 1,
};

// Which switch guards a rule: built-in rules (type 1) guard the browsers'
// account data, rules the user adds (type 2) guard chosen files.
enum RuleType : DWORD {
  kBuiltInRule = 1,
  kUserRule = 2,
};

enum Protection : DWORD {
  kFileProtection = 1,
  kAccountProtection = 2,
};

inline constexpr size_t kLogPathChars = 260;

// One intercepted access, little-endian, 1080 bytes.
#pragma pack(push, 4)
struct AccessLogRecord {
  DWORD size;                       // 1080; the reader sets it before each read
  DWORD reserved;                   // zero
  LONGLONG time;                    // seconds since 1970-01-01 UTC
  DWORD ruleId;                     // field A: the rule that covered the file
  DWORD ruleType;                   // field B: that rule's type
  wchar_t program[kLogPathChars];   // the program that acted, zero-terminated
  DWORD serial;                     // field C: the record's number, counting from 1
  wchar_t file[kLogPathChars];      // the file it acted on, zero-terminated
  DWORD operation;                  // an AccessOperation
  DWORD protection;                 // field D: the Protection that decided
  DWORD result;                     // an AccessResult
};
#pragma pack(pop)
static_assert(sizeof(AccessLogRecord) == 1080, "the record layout is fixed");
static_assert(offsetof(AccessLogRecord, time) == 8 && offsetof(AccessLogRecord, ruleId) == 16 &&
                  offsetof(AccessLogRecord, program) == 24 && offsetof(AccessLogRecord, serial) == 544 &&
                  offsetof(AccessLogRecord, file) == 548 && offsetof(AccessLogRecord, operation) == 1068 &&
                  offsetof(AccessLogRecord, protection) == 1072 && offsetof(AccessLogRecord, result) == 1076,
              "the record layout is fixed");

// The log that BeginLogEnumeration reads.
inline constexpr DWORD kAccessLog = 1;
using LogEnumeration = ULONG_PTR;  // 0: nothing to enumerate

// The engine object of entry 10, given back to entry 11. Not reference
// counted; any thread may call it.
class IEngineObject {
 public:
  // Slot 0: what the driver asks for every access to a file. The access is
  // let through unless an enabled rule whose protection is on covers the
  // file and the program is not one the rule trusts. Covered accesses are
  // logged, blocked ones counted and their program added to the rule's
  // blocked entries. Answers an AccessResult, E_INVALIDARG for a missing or
  // empty path.
  virtual LONG __stdcall CheckAccess(const wchar_t* program, const wchar_t* file, DWORD operation) = 0;
  // Slot 1: a snapshot of `log` (kAccessLog, then two zeros), oldest record
  // first; 0 when the log is empty or another log is named.
  virtual LogEnumeration __stdcall BeginLogEnumeration(DWORD log, DWORD reserved1, DWORD reserved2) = 0;
  // Slot 2: 0 when the next record was written to `record`, whose size field
  // must hold 1080; S_FALSE after the last; E_INVALIDARG for an unknown
  // enumeration or a record that is missing or of another size.
  virtual LONG __stdcall NextLogRecord(LogEnumeration enumeration, AccessLogRecord* record) = 0;
  // Slot 3: frees the snapshot; unknown enumerations are ignored.
  virtual void __stdcall EndLogEnumeration(LogEnumeration enumeration) = 0;
};

// Entries 10 and 11: the engine object (null on failure) and its release.
using CreateEngineFn = IEngineObject*(__stdcall*)();
using ReleaseEngineFn = void(__stdcall*)(IEngineObject* engine);
// Entries 20 and 30: 1 switches on, 0 off; non-zero when the state was stored.
using SwitchProtectionFn = int(__stdcall*)(int on);
// Entries 21 and 31: non-zero while on.
using QueryProtectionFn = int(__stdcall*)();
// Entries 23 and 33: the number of accesses the protection has blocked.
using ProtectionCountFn = void(__stdcall*)(ULONGLONG* count);
// Entry 101: the rule document, Base64 text of a JSON object, in a buffer
// that entry 102 frees; non-zero on success.
using GetRulesFn = int(__stdcall*)(wchar_t** text);
using FreeRulesFn = void(__stdcall*)(wchar_t* text);
// Entry 103: the id of the rule for `path` (new, or the existing one for the
// same path, which then also trusts `trustedProgram`); 0 on failure.
// `trustedProgram` and `name` may be null.
using AddRuleFn = DWORD(__stdcall*)(const wchar_t* path, const wchar_t* trustedProgram, int type,
                                     const wchar_t* name);
// Entry 104: with an empty (or null) path removes the rule whose id is
// `number`, otherwise the trusted or blocked entry with that number and
// program path; non-zero on success.
using RemoveRuleOrEntryFn = int(__stdcall*)(DWORD number, const wchar_t* path);
// Entries 105 and 106: non-zero when the rule exists.
using SetRuleEnabledFn = int(__stdcall*)(DWORD id);

// Keys of the rule document: {"r": [rule...]}. Its strings are in the
// thread's ANSI code page.
inline constexpr char kRulesKey[] = "r";
inline constexpr char kRuleIdKey[] = "n";
inline constexpr char kRuleNameKey[] = "rn";
inline constexpr char kRulePathKey[] = "f";
inline constexpr char kRuleTypeKey[] = "t";
inline constexpr char kRuleEnabledKey[] = "o";
inline constexpr char kRuleTrustedKey[] = "i";
inline constexpr char kTrustedNumberKey[] = "in";
inline constexpr char kTrustedPathKey[] = "ip";
inline constexpr char kRuleBlockedKey[] = "a";
inline constexpr char kBlockedNumberKey[] = "an";
inline constexpr char kBlockedPathKey[] = "ap";

}  // namespace velamen::fileprivacy
