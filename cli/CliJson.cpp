/*
 * Builds the console's JSON documents with jsoncpp. Each public function fills one object whose
 * "command" member names the verb, and Write renders it with two-space indentation as UTF-8,
 * ending in a newline. Wide strings go through Utf8FromWide, and enums map to fixed lowercase
 * names. Optional members appear only when their case applies, so readers must test for them.
 */
#include "cli/CliJson.h"

#include <json/json.h>

#include "common/Utf8Text.h"
#include "examine/ScanGroups.h"

namespace velamen {
namespace {

Json::Value Text(const std::wstring& text) { return Json::Value(Utf8FromWide(text)); }

std::string Write(const Json::Value& document) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "  ";
  builder["emitUTF8"] = true;
  return Json::writeString(builder, document) + "\n";
}

const char* KindName(TraceKind kind) {
  switch (kind) {
    case TraceKind::kFile:
      return "file";
    case TraceKind::kFolder:
      return "folder";
    case TraceKind::kRegistry:
      return "registry";
    case TraceKind::kOther:
      // Falls out of the switch to the shared return, so any value not listed, including
      // out-of-range ones, also becomes "other".
      break;
  }
  return "other";
}

const char* StateName(ProtectionState state) {
  switch (state) {
    case ProtectionState::kOn:
      return "on";
    case ProtectionState::kOff:
      return "off";
    case ProtectionState::kUnsupported:
      break;
  }
  return "unsupported";
}

Json::Value Category(const CategoryInfo& category) {
  Json::Value value(Json::objectValue);
  value["id"] = category.id;
  // An empty key is written as null, not as an empty string.
  value["key"] = category.key.empty() ? Json::Value(Json::nullValue) : Text(category.key);
  value["name"] = Text(category.name);
  value["defaultChecked"] = category.defaultChecked;
  return value;
}

Json::Value Traces(const std::vector<TraceEntry>& traces) {
  Json::Value list(Json::arrayValue);
  for (const TraceEntry& trace : traces) {
    Json::Value value(Json::objectValue);
    value["kind"] = KindName(trace.kind);
    value["path"] = Text(trace.text);
    // Only file traces carry a size member.
    if (trace.kind == TraceKind::kFile) value["size"] = Json::UInt64(trace.size);
    list.append(value);
  }
  return list;
}

Json::Value Line(const ProtectionLine& line) {
  Json::Value value(Json::objectValue);
  value["kind"] = Text(line.kind);
  value["name"] = Text(line.name);
  value["state"] = StateName(line.state);
  return value;
}

}  // namespace

std::string ListJson(const std::vector<CategoryInfo>& categories) {
  Json::Value document(Json::objectValue);
  document["command"] = "list";
  Json::Value list(Json::arrayValue);
  for (const CategoryInfo& category : categories) list.append(Category(category));
  document["categories"] = list;
  return Write(document);
}

std::string TraceJson(const TraceReport& report) {
  Json::Value document(Json::objectValue);
  document["command"] = report.forClean ? "clean" : "preview";
  document["stopped"] = report.stopped;
  Json::Value list(Json::arrayValue);
  for (const CategoryTraces& category : report.categories) {
    Json::Value value = Category(category.category);
    // count is the number of traces listed for the category, and bytes is what the category
    // reports.
    value["count"] = Json::UInt64(category.traces.size());
    value["bytes"] = Json::UInt64(category.Bytes());
    value["traces"] = Traces(category.traces);
    // A clean adds what remained and what was freed, per category and in the totals below.
    if (report.forClean) {
      value["remained"] = Traces(category.remained);
      value["freedBytes"] = Json::UInt64(category.freedBytes);
    }
    list.append(value);
  }
  document["categories"] = list;
  document["count"] = Json::UInt64(report.TraceCount());
  document["bytes"] = Json::UInt64(report.Bytes());
  document["cleaned"] = report.cleaned;
  if (report.forClean) {
    document["remainedCount"] = Json::UInt64(report.RemainedCount());
    document["freedBytes"] = Json::UInt64(report.FreedBytes());
  }
  return Write(document);
}

std::string CheckJson(const CheckReport& report) {
  Json::Value document(Json::objectValue);
  document["command"] = "check";
  document["stopped"] = report.stopped;
  Json::Value groups(Json::arrayValue);
  // Groups come in the fixed order safe, fix, optional; an item whose group is none of these is
  // not written.
  for (const LONG group : {kSafeGroup, kFixGroup, kOptionalGroup}) {
    Json::Value items(Json::arrayValue);
    for (const CheckItem& item : report.items) {
      if (item.group != group) continue;
      Json::Value value(Json::objectValue);
      value["id"] = item.id;
      value["name"] = Text(item.name);
      value["description"] = Text(item.description);
      value["risk"] = item.risk;
      value["level"] = item.level;
      value["risky"] = item.risky;
      value["checked"] = item.checked;
      items.append(value);
    }
    // Groups with no items are left out, so groups may be empty or shorter than three.
    if (items.empty()) continue;
    Json::Value value(Json::objectValue);
    value["group"] = static_cast<int>(group);
    value["title"] = Text(ScanGroupTitle(group));
    value["items"] = items;
    groups.append(value);
  }
  document["groups"] = groups;
  document["riskyCount"] = report.RiskyCount();
  // The fix object appears only when a fix ran, so its absence means no fix was attempted.
  if (report.fixRan) {
    Json::Value fix(Json::objectValue);
    fix["riskyAtStart"] = report.riskyAtStart;
    fix["fixedCount"] = report.fixedCount;
    document["fix"] = fix;
  }
  return Write(document);
}

std::string StatusJson(const StatusReport& report) {
  Json::Value document(Json::objectValue);
  document["command"] = "status";
  Json::Value protections(Json::arrayValue);
  for (const ProtectionLine& line : report.protections) protections.append(Line(line));
  document["protections"] = protections;
  Json::Value browsers(Json::arrayValue);
  for (const ProtectionLine& line : report.browsers) browsers.append(Line(line));
  document["browsers"] = browsers;
  return Write(document);
}

std::string ProtectJson(const ProtectionLine& line, bool switched) {
  Json::Value document(Json::objectValue);
  document["command"] = "protect";
  document["switched"] = switched;
  document["protection"] = Line(line);
  return Write(document);
}

std::string ErrorJson(const std::wstring& command, const std::wstring& message, int exitCode) {
  Json::Value document(Json::objectValue);
  // An empty command name is written as null.
  document["command"] = command.empty() ? Json::Value(Json::nullValue) : Text(command);
  document["error"] = Text(message);
  document["exitCode"] = exitCode;
  return Write(document);
}

}  // namespace velamen
