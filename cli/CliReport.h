#pragma once
// What a command found or did, as plain values: the text and JSON renderings
// and the exit code are made from these alone.

#include <cstdint>
#include <string>
#include <vector>

namespace velamen {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFound = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitFailure = 3;

// A trace-cleaning category: one of the five file-trace items or an engine
// category (which also has a key, its id attribute).
struct CategoryInfo {
  int id = 0;
  std::wstring key;  // empty for the file-trace items
  std::wstring name;
  bool defaultChecked = false;
};

enum class TraceKind { kFile, kFolder, kRegistry, kOther };

struct TraceEntry {
  TraceKind kind = TraceKind::kOther;
  std::wstring text;
  std::uint64_t size = 0;  // files only
};

struct CategoryTraces {
  CategoryInfo category;
  std::vector<TraceEntry> traces;
  // clean only: what was still there afterwards, and the bytes of the files
  // that went.
  std::vector<TraceEntry> remained;
  std::uint64_t freedBytes = 0;

  std::uint64_t Bytes() const;
};

struct TraceReport {
  std::vector<CategoryTraces> categories;  // those with traces, in list order
  bool stopped = false;
  bool forClean = false;  // the report of clean, not of preview
  bool cleaned = false;   // the clean ran (after the preview it reports)

  std::size_t TraceCount() const;
  std::uint64_t Bytes() const;
  std::size_t RemainedCount() const;
  std::uint64_t FreedBytes() const;
};

struct CheckItem {
  int id = 0;
  std::wstring name;
  std::wstring description;  // without markup
  int risk = 0;
  int level = 0;
  long group = 0;
  bool risky = false;
  bool checked = false;
};

struct CheckReport {
  std::vector<CheckItem> items;  // in scan order
  bool stopped = false;
  bool fixRan = false;
  int fixedCount = 0;     // items made safe by the fix
  int riskyAtStart = 0;   // risky items before the fix

  int RiskyCount() const;
};

enum class ProtectionState { kOn, kOff, kUnsupported };

struct ProtectionLine {
  std::wstring kind;  // as typed after protect; a browser's row carries its browser
  std::wstring name;
  ProtectionState state = ProtectionState::kUnsupported;
};

struct StatusReport {
  std::vector<ProtectionLine> protections;
  std::vector<ProtectionLine> browsers;  // web anti-tracking per browser
};

// The exit code of a finished command.
int TraceExitCode(const TraceReport& report);
int CheckExitCode(const CheckReport& report);

}  // namespace velamen
