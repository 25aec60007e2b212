#pragma once
// The grouped list of examined items on the scanning pages. Each group has
// a header (title and count); each row shows its item's icon, name,
// description (skin markup allowed), action text, a check box bound to
// whether the item is fixed, and a busy mark while the item is being fixed.
//
// The list is virtual: rows are data here, and the UI host makes row
// elements only for the rows on screen (from the row layout of the skin),
// asking this list to fill each one as it comes into view. A list of
// 100,000 rows costs what a screenful costs to draw.
//
// Owned by its page, UI thread only. Items are the page's and outlive the
// rows that show them (a row is dropped by Clear or with the list).

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ComPtr.h"
#include "examine/LoadingSpinner.h"
#include "examine/RowIcon.h"
#include "examine/ScanListItemCallback.h"
#include "examine/VirtualListSink.h"
#include "suite/skinhost/SkinHost.h"

namespace velamen {

class IExamineItem;
class CScanList;
class CScanListGroup;

// The row layout and its element ids.
inline constexpr wchar_t kScanListRowLayout[] = L"\\ScanListRow.xml";
inline constexpr LONG kScanRowCheckId = 0x6101;
inline constexpr LONG kScanRowIconId = 0x6102;
inline constexpr LONG kScanRowNameId = 0x6103;
inline constexpr LONG kScanRowDescriptionId = 0x6104;
inline constexpr LONG kScanRowStatusId = 0x6105;
inline constexpr LONG kScanRowActionId = 0x6106;
// Row height: the skin's value, else this.
inline constexpr wchar_t kScanRowHeightValue[] = L"privacy_list_item_size";
inline constexpr LONG kDefaultScanRowHeight = 48;

// A row of a virtual list: its place and flag for its whole life, shown
// through whichever recycled element the list binds it to while on screen.
class CBaseListItem {
 public:
  CBaseListItem(LONG groupId, UINT index, bool flag) : groupId_(groupId), index_(index), flag_(flag) {}
  CBaseListItem(const CBaseListItem&) = delete;
  CBaseListItem& operator=(const CBaseListItem&) = delete;
  virtual ~CBaseListItem() = default;

  LONG groupId() const { return groupId_; }
  UINT index() const { return index_; }
  bool flag() const { return flag_; }
  // Fills the row element (built from the row layout) that shows this row now.
  virtual void Fill(ISkinElement* row) = 0;

 private:
  const LONG groupId_;
  const UINT index_;
  const bool flag_;
};

// A row for an item. Its flag says whether the item may be chosen for a
// fix: only then is the check box shown.
class CScanListItem final : public CBaseListItem {
 public:
  CScanListItem(CScanList& list, LONG groupId, UINT index, IExamineItem& item, bool flag);

  IExamineItem& item() const { return item_; }
  bool IsChecked() const { return checked_; }
  // What a click on the check box does: stores the state, sets the item and
  // its detail rows to it, refreshes the group and tells the page.
  void OnCheckChanged(bool checked);
  // Reads the item again (after a scan or a fix) and redraws the row.
  void Refresh();
  // The busy mark, while the item is being fixed.
  void SetWorking(bool working);
  bool IsWorking() const { return working_; }
  // The element showing the row now; null while it is off screen.
  ComPtr<ISkinElement> HostElement() const;

  void Fill(ISkinElement* row) override;

 private:
  friend class CScanListGroup;  // refreshes its rows in one pass

  CScanList& list_;
  IExamineItem& item_;
  bool checked_;
  bool working_ = false;
};

class CScanListGroup {
 public:
  CScanListGroup(CScanList& list, LONG id, std::wstring title, bool flag)
      : list_(list), id_(id), title_(std::move(title)), flag_(flag) {}
  CScanListGroup(const CScanListGroup&) = delete;
  CScanListGroup& operator=(const CScanListGroup&) = delete;

  LONG id() const { return id_; }
  const std::wstring& title() const { return title_; }
  // Set: the group opens expanded (the risks); clear: it opens collapsed.
  bool flag() const { return flag_; }
  size_t GetRowCount() const { return rows_.size(); }
  CScanListItem* GetRow(size_t index) const { return index < rows_.size() ? rows_[index].get() : nullptr; }
  // Every row reads its item again; the rows on screen are redrawn.
  void Refresh();

 private:
  friend class CScanList;
  CScanList& list_;
  const LONG id_;
  const std::wstring title_;
  const bool flag_;
  std::vector<std::unique_ptr<CScanListItem>> rows_;
};

class CScanList final : public CVirtualListSink {
 public:
  // listElement: the layout's list (kind "list"). rowLayoutPath: the row
  // layout file. suiteFolder: where soft icons are looked up. callback: the
  // page, or null.
  CScanList(ISkinRoot* uiRoot, ISkinElement* listElement, const std::wstring& rowLayoutPath, std::wstring suiteFolder,
            IScanListItemCallback* callback);
  // Takes every row off the element.
  ~CScanList();
  CScanList(const CScanList&) = delete;
  CScanList& operator=(const CScanList&) = delete;

  // False when the element is not a list or the row layout cannot be read:
  // the list then keeps its groups and rows but shows nothing.
  bool IsShown() const { return rows_ && rowLayout_; }

  // A group at the end; the one already there when the id is taken.
  CScanListGroup* AddGroup(LONG groupId, const std::wstring& title, bool flag);
  // A row for the item at the end of the group; null (nothing added) for a
  // null item or a group that does not exist.
  CScanListItem* AddRow(LONG groupId, IExamineItem* item, bool flag);
  // A disabled list (style 1024) lets no row be checked or opened.
  void Enable(bool on);
  void Clear();
  CScanListGroup* FindGroup(LONG groupId) const;
  // The first row, in group and row order, that shows the item.
  CScanListItem* FindRow(const IExamineItem* item) const;

  bool IsEnabled() const;
  size_t GetGroupCount() const { return groups_.size(); }
  CScanListGroup* GetGroup(size_t index) const { return index < groups_.size() ? groups_[index].get() : nullptr; }
  // Rows of every group together.
  size_t GetRowCount() const;
  // Every row of every group reads its item again.
  void RefreshAll();

  // ISiteEvents: row clicks, check boxes and action texts of the rows.
  LONG __stdcall OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, ISkinElement* source) override;
  // IVirtualRowSource
  void __stdcall BindRow(LONG groupId, UINT index, ISkinElement* row) override;

 private:
  friend class CScanListItem;
  friend class CScanListGroup;

  CScanListItem* RowAt(LONG groupId, UINT index) const;
  CScanListItem* RowOf(ISkinElement* element) const;
  void RedrawGroup(LONG groupId);

  ComPtr<ISkinElement> element_;
  ComPtr<IScrollList> rows_;
  ComPtr<IVirtualRows> virtualRows_;
  ComPtr<ILayoutDocument> rowLayout_;
  SkinEventConnection events_;
  LONG rowHeight_ = kDefaultScanRowHeight;
  IScanListItemCallback* callback_;  // not owned: the page
  CRowIconResolver icons_;
  CLoadingSpinner spinner_;
  std::vector<std::unique_ptr<CScanListGroup>> groups_;
};

}  // namespace velamen
