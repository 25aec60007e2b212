#pragma once
// What a scan list asks of the page that shows it. The page implements it;
// the list calls it on the UI thread from its event handlers, after the
// list's own state is up to date. A call may clear or refill the list.

namespace velamen {

class CScanListItem;
class IExamineItem;

class IScanListItemCallback {
 public:
  // 0: a row was clicked; the page opens the item's detail dialog.
  virtual void OnScanRowOpen(CScanListItem& row) = 0;
  // 1: a row's action text was clicked.
  virtual void OnScanRowAction(CScanListItem& row) = 0;
  // 2: a row's check box changed whether the item is fixed; the page
  // refreshes its fix panel.
  virtual void OnScanRowChecked(IExamineItem& item) = 0;
  // 3: a row was double-clicked.
  virtual void OnScanRowDoubleClick(CScanListItem& row) = 0;

 protected:
  ~IScanListItemCallback() = default;
};

}  // namespace velamen
