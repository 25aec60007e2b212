#pragma once
// The modal dialog that lists what one examined item found: every detail
// row with its check box (a row the item locked cannot be changed), the
// item's icon, name and count, and an action control that asks the page to
// fix the item. The list is virtual (see ScanList.h), so 100,000 rows open
// and scroll as fast as ten.
//
// While it is open the page posts it kScanDetailFixBegin when a fix of an
// item begins and kScanDetailFixEnd when it ended; the dialog then updates
// its action control and, after the end, walks the item's rows again.
//
// UI thread only. The item outlives the dialog.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "common/ComPtr.h"
#include "examine/Detail.h"
#include "examine/RowIcon.h"
#include "examine/VirtualListSink.h"
#include "suite/skinhost/SkinHost.h"
#include "ui/SiteUIBase.h"
#include "ui/SkinModalDialog.h"

namespace velamen {

class IExamineItem;

inline constexpr UINT kScanDetailFixBegin = 0x1400;
inline constexpr UINT kScanDetailFixEnd = 0x1401;

// The layouts and their element ids.
inline constexpr wchar_t kScanDetailLayout[] = L"\\ScanDetailPage.xml";
inline constexpr wchar_t kScanDetailRowLayout[] = L"\\ScanDetailRow.xml";
inline constexpr LONG kScanDetailActionId = 1285;
inline constexpr LONG kScanDetailCloseId = 0x6201;
inline constexpr LONG kScanDetailIconId = 0x6202;
inline constexpr LONG kScanDetailNameId = 0x6203;
inline constexpr LONG kScanDetailCountId = 0x6204;
inline constexpr LONG kScanDetailListId = 0x6205;
inline constexpr LONG kScanDetailEmptyId = 0x6206;
inline constexpr LONG kScanDetailRowCheckId = 0x6211;
inline constexpr LONG kScanDetailRowTextId = 0x6212;
inline constexpr LONG kScanDetailRowExtraId = 0x6213;
// Row height: the skin's value, else this.
inline constexpr wchar_t kScanDetailRowHeightValue[] = L"scan_detail_item_size";
inline constexpr LONG kDefaultScanDetailRowHeight = 36;

class CScanDetailDlg final : public SkinModalDialog, public CSiteUIBase, public CVirtualListSink {
 public:
  // What the action control asks: the page starts a fix of the item and
  // reports it with the two messages. Without it the control stays hidden.
  using FixRequest = std::function<void(IExamineItem& item)>;

  // layoutFolder: the skin's layout folder (ending in a separator);
  // suiteFolder: where soft icons are looked up.
  CScanDetailDlg(ISkinRoot* uiRoot, IExamineItem& item, std::wstring layoutFolder, std::wstring suiteFolder,
                 FixRequest requestFix = {});
  ~CScanDetailDlg() override;

  // Runs over `owner` (the active window when null): IDCANCEL when closed,
  // 0 when the dialog could not be built.
  INT_PTR DoModal(HWND owner);

  // The rows of the last walk.
  size_t GetRowCount() const { return details_.size(); }

  LONG __stdcall OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, ISkinElement* source) override;
  void __stdcall BindRow(LONG groupId, UINT index, ISkinElement* row) override;

 protected:
  bool OnStart() override;
  void OnCancel() override { Close(); }
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Takes the item's rows as they are now and shows them.
  void WalkRows();
  void ShowAction(bool fixing);
  // The wheel anywhere over the dialog scrolls the list (over the list the
  // UI host has scrolled it already).
  void ForwardWheel(WPARAM wParam, LPARAM lParam);
  void Close();
  std::wstring SkinString(const wchar_t* key) const;

  ComPtr<ISkinRoot> uiRoot_;
  IExamineItem& item_;
  std::wstring layoutFolder_;
  CRowIconResolver icons_;
  FixRequest requestFix_;
  ComPtr<ILayoutDocument> rowLayout_;
  ComPtr<ISkinElement> listElement_;
  ComPtr<IScrollList> list_;
  ComPtr<IVirtualRows> virtualRows_;
  LONG rowHeight_ = kDefaultScanDetailRowHeight;
  std::vector<DetailPtr> details_;
};

// A skin format with one "%d" (or none) filled with a number; any other
// conversion in it is shown as it stands.
std::wstring FormatCount(const std::wstring& format, long long count);

}  // namespace velamen
