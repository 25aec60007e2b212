/*
 * Renders reports as the Chinese console text. Category labels read "[id key] name", traces are
 * indented under their category with file sizes, and protection lines read "name (kind): state".
 * Each renderer returns one wstring ending in a newline and leaves the encoding to the caller.
 */
#include "cli/CliText.h"

#include <cwchar>

#include "examine/ScanGroups.h"

namespace velamen {
namespace {

std::wstring Number(std::uint64_t value) { return std::to_wstring(value); }

// Any value other than on or off, kUnsupported included, reads as unsupported.
const wchar_t* StateText(ProtectionState state) {
  switch (state) {
    case ProtectionState::kOn:
      return L"已开启";
    case ProtectionState::kOff:
      return L"已关闭";
    case ProtectionState::kUnsupported:
      break;
  }
  return L"不支持";
}

// The key is shown only when there is one: id 3 without a key gives "[3] name", and id 12 with key
// k gives "[12 k] name".
std::wstring CategoryLabel(const CategoryInfo& category) {
  std::wstring label = L"[" + std::to_wstring(category.id);
  if (!category.key.empty()) label += L" " + category.key;
  return label + L"] " + category.name;
}

void AppendTraces(std::wstring& text, const std::vector<TraceEntry>& traces) {
  for (const TraceEntry& trace : traces) {
    text += L"    " + trace.text;
    // Only files show a size, since other kinds carry none.
    if (trace.kind == TraceKind::kFile) text += L"  (" + FormatBytes(trace.size) + L")";
    text += L"\n";
  }
}

void AppendLines(std::wstring& text, const std::vector<ProtectionLine>& lines) {
  for (const ProtectionLine& line : lines) {
    text += L"  " + line.name + L" (" + line.kind + L")：" + StateText(line.state) + L"\n";
  }
}

}  // namespace

// Below 1024 the exact byte count is shown. Above that, the value is divided by 1024 until it is
// under 1024 or reaches TB, and one decimal is kept. Example: 1536 gives 1.5 KB, and 3221225472
// goes through 3145728 KB and 3072 MB to 3.0 GB. Larger values stay in TB, e.g. 2048.0 TB.
std::wstring FormatBytes(std::uint64_t bytes) {
  constexpr const wchar_t* kUnits[] = {L"KB", L"MB", L"GB", L"TB"};
  if (bytes < 1024) return Number(bytes) + L" B";
  double value = static_cast<double>(bytes) / 1024.0;
  size_t unit = 0;
  while (value >= 1024.0 && unit + 1 < std::size(kUnits)) {
    value /= 1024.0;
    ++unit;
  }
  wchar_t buffer[32] = {};
  // The largest possible value, the uint64 maximum, is about 16777216.0 TB, which fits easily in
  // 32 characters.
  std::swprintf(buffer, std::size(buffer), L"%.1f %ls", value, kUnits[unit]);
  return buffer;
}

std::wstring ListText(const std::vector<CategoryInfo>& categories) {
  std::wstring text = L"痕迹清理类别（编号 标识 名称，* 为默认勾选）：\n";
  for (const CategoryInfo& category : categories) {
    text += (category.defaultChecked ? L"* " : L"  ") + CategoryLabel(category) + L"\n";
  }
  return text;
}

std::wstring TraceText(const TraceReport& report) {
  std::wstring text;
  for (const CategoryTraces& category : report.categories) {
    text += CategoryLabel(category.category) + L"：" + Number(category.traces.size()) + L" 条痕迹，" +
            FormatBytes(category.Bytes()) + L"\n";
    AppendTraces(text, category.traces);
    // The leftover list appears only once a clean has run, under its own category.
    if (report.cleaned && !category.remained.empty()) {
      text += L"  未能删除（可能正在使用）：\n";
      AppendTraces(text, category.remained);
    }
  }
  if (report.stopped) text += L"已中断，以上为中断前的结果。\n";
  text += L"共 " + Number(report.TraceCount()) + L" 条痕迹，" + FormatBytes(report.Bytes()) + L"\n";
  if (report.cleaned) {
    text += L"已释放 " + FormatBytes(report.FreedBytes()) + L"，未能删除 " + Number(report.RemainedCount()) + L" 条\n";
  }
  return text;
}

std::wstring CheckText(const CheckReport& report) {
  std::wstring text;
  // Items are grouped by these three scan groups in this fixed order. An item of any other group
  // is not printed, and a group without items prints no title.
  for (const LONG group : {kSafeGroup, kFixGroup, kOptionalGroup}) {
    std::wstring lines;
    for (const CheckItem& item : report.items) {
      if (item.group != group) continue;
      lines += L"  " + item.name;
      if (!item.description.empty()) lines += L"：" + item.description;
      lines += L"\n";
    }
    if (!lines.empty()) text += std::wstring(ScanGroupTitle(group)) + L"\n" + lines;
  }
  if (report.stopped) text += L"已中断，以上为中断前的结果。\n";
  text += L"发现 " + std::to_wstring(report.RiskyCount()) + L" 项隐私风险\n";
  if (report.fixRan) {
    text += L"已修复 " + std::to_wstring(report.fixedCount) + L" 项（修复前 " +
            std::to_wstring(report.riskyAtStart) + L" 项风险）\n";
  }
  return text;
}

std::wstring StatusText(const StatusReport& report) {
  std::wstring text = L"保护状态：\n";
  AppendLines(text, report.protections);
  if (!report.browsers.empty()) {
    text += L"浏览器防跟踪：\n";
    AppendLines(text, report.browsers);
  }
  return text;
}

// A failed switch gets a failure prefix. The state shown is whatever the line holds, which is the
// state read after the attempt.
std::wstring ProtectText(const ProtectionLine& line, bool switched) {
  return std::wstring(switched ? L"" : L"未能切换：") + line.name + L"：" + StateText(line.state) + L"\n";
}

}  // namespace velamen
