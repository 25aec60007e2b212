/*
 * Decides which skin features the installed suite supports. Each table entry names a file, a
 * version string and a flag, and AllComponentsPass checks every entry against the UI host folder.
 * The caption capability additionally needs the managed team edition bit. Both answers are
 * computed on the first call and kept in function statics, so the answers stay fixed for the rest
 * of the process.
 */
#include "ui/SkinCapabilities.h"

#include "suitelink/EditionFlags.h"
#include "ui/UiHost.h"
#include "suitelink/SuitePaths.h"

namespace velamen {
namespace {

// The UI host and theme releases that brought the suite caption and the
// program's own message box.
constexpr SuiteComponentRequirement kCaptionComponents[] = {
    {kUiHostEngineFile, L"1.0.0.1", true},
    {kUiHostProxyFile, L"1.0.0.1", true},
    {L"\\Config\\newui\\themes\\default\\theme.xml", L"1.0.0.1", true},
    {L"\\Config\\newui\\themes\\default\\Common\\Xml\\WhitebkCaption.xml", L"1.0.0.1", true},
    {L"\\Config\\newui\\themes\\default\\Common\\Xml\\ColorbkCaption.xml", L"1.0.0.1", true},
};
// Beyond the two UI host libraries, the new skin needs its own theme file and the new message box
// layout.
constexpr SuiteComponentRequirement kNewSkinComponents[] = {
    {kUiHostEngineFile, L"1.0.0.1", true},
    {kUiHostProxyFile, L"1.0.0.1", true},
    {L"\\Config\\newui\\themes\\default\\ZorudadAzurorozu\\ZorudadAzurorozu_theme.ui", L"1.0.0.1", true},
    {L"\\Config\\newui\\themes\\default\\Common\\XML\\SiteUIMsgBox_new.xml", L"1.0.0.1", true},
};

}  // namespace

std::span<const SuiteComponentRequirement> CaptionComponents() { return kCaptionComponents; }
std::span<const SuiteComponentRequirement> NewSkinComponents() { return kNewSkinComponents; }

bool CaptionCapabilityFor(DWORD editionFlags, const std::wstring& suiteFolder) {
  return (editionFlags & kEditionManagedTeam) != 0 && AllComponentsPass(suiteFolder, CaptionComponents());
}

bool HasCaptionCapability() {
  static const bool capable = CaptionCapabilityFor(EditionFlags(), UiHostFolder());
  return capable;
}

bool IsNewSkinAvailable() {
  static const bool available = AllComponentsPass(UiHostFolder(), NewSkinComponents());
  return available;
}

}  // namespace velamen
