#pragma once
// The suite's privacy items file, sentinel\CleanPrivacy.xml: the trace-clean
// categories the cleaning page lists, read once when the clean-privacy
// manager is built. (Its file-protection sections are file privacy's own
// to read: fileprotect/RuleTemplate.h.)

#include <optional>
#include <string>
#include <vector>

#include "xml/XmlDocument.h"

namespace velamen {

// The first item id; an item's id is this plus its element's position among
// all children of the section, items or not.
inline constexpr int kFirstTraceCleanItemId = 20;

// One "item" of "pivacyitems/traceclean", as its attributes set it.
struct TraceCleanItemSettings {
  int id = 0;
  std::wstring name;
  std::wstring fullName;
  std::wstring icon;        // skin image key of the row icon
  std::wstring categoryId;  // the trace engine's category id
  std::wstring softId;      // the program the traces belong to; names the fallback icon
  bool defaultChecked = true;
  bool checked = true;
};

struct CleanPrivacyConfig {
  std::vector<TraceCleanItemSettings> traceCleanItems;
};

// "<suite folder>\sentinel\CleanPrivacy.xml".
std::wstring CleanPrivacyConfigPath(const std::wstring& suiteFolder);

// The sections of a parsed file; a missing section gives no entries.
CleanPrivacyConfig ReadCleanPrivacyConfig(const XmlDocument& document);

// Nothing when the file is missing, unreadable or malformed.
std::optional<CleanPrivacyConfig> LoadCleanPrivacyConfig(const std::wstring& suiteFolder);

}  // namespace velamen
