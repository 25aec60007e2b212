/*
 * Loads the suite's privacy XML from under the suite folder and walks the children of the
 * trace-clean section. Each "item" element becomes settings read from its attributes, with names
 * compared ignoring case. It gets an id taken from its position.
 */
#include "clean/CleanPrivacyConfig.h"

namespace velamen {
namespace {

constexpr wchar_t kConfigRelativePath[] = L"\\sentinel\\CleanPrivacy.xml";
constexpr wchar_t kTraceCleanPath[] = L"pivacyitems/traceclean";

// Attributes apply in document order, so of two spellings of one name
// ("id" and "ID") the later wins.
TraceCleanItemSettings ReadTraceCleanItem(XmlElement item, int id) {
  TraceCleanItemSettings settings;
  settings.id = id;
  for (const XmlAttribute& attribute : item.Attributes()) {
    const std::wstring value(attribute.value);
    if (attribute.NameIs(L"name", XmlCase::kIgnore)) {
      settings.name = value;
    } else if (attribute.NameIs(L"fullname", XmlCase::kIgnore)) {
      settings.fullName = value;
    } else if (attribute.NameIs(L"icon", XmlCase::kIgnore)) {
      settings.icon = value;
    } else if (attribute.NameIs(L"id", XmlCase::kIgnore)) {
      settings.categoryId = value;
    } else if (attribute.NameIs(L"softid", XmlCase::kIgnore)) {
      settings.softId = value;
    } else if (attribute.NameIs(L"defcheck", XmlCase::kIgnore)) {
      // Only exactly "1" checks the row; "true" or "yes" unchecks it, and a missing attribute
      // leaves both flags at their default of true.
      settings.defaultChecked = value == L"1";
      settings.checked = settings.defaultChecked;
    }
  }
  return settings;
}

}  // namespace

std::wstring CleanPrivacyConfigPath(const std::wstring& suiteFolder) { return suiteFolder + kConfigRelativePath; }

CleanPrivacyConfig ReadCleanPrivacyConfig(const XmlDocument& document) {
  CleanPrivacyConfig config;
  // The id advances for every child element, not only items: children item, note, item give the
  // ids 20 and 22.
  int id = kFirstTraceCleanItemId;
  for (XmlElement child : document.Find(kTraceCleanPath).Children()) {
    if (child.NameIs(L"item", XmlCase::kIgnore)) config.traceCleanItems.push_back(ReadTraceCleanItem(child, id));
    ++id;
  }
  return config;
}

std::optional<CleanPrivacyConfig> LoadCleanPrivacyConfig(const std::wstring& suiteFolder) {
  const std::optional<XmlDocument> document = XmlDocument::Load(CleanPrivacyConfigPath(suiteFolder));
  if (!document) return std::nullopt;
  return ReadCleanPrivacyConfig(*document);
}

}  // namespace velamen
