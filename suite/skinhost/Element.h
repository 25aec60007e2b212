#pragma once
// One node of a window's element tree. Every kind is this one class: the
// control interfaces (tab strip, list, edit, custom host) answer
// QueryInterface only for their kind. Their operations live in
// TabStrip.cpp, ScrollList.cpp, VirtualRows.cpp, EditBox.cpp and
// CustomHost.cpp; layout,
// painting, hit testing and event routing in their own files.
//
// Threading: UI thread only. Ownership: a parent holds one reference to each
// child; parent_ and host_ are back pointers, not owned.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/ComPtr.h"
#include "common/UniqueHandle.h"
#include "suite/skinhost/SkinHost.h"

namespace velamen::skinhost {

class HostWindow;

enum class Kind { kContainer, kLabel, kImage, kButton, kCheckBox, kSwitch, kTabStrip, kTabItem, kList, kEdit, kLink, kCustom };

// Kind from its layout name ("window" is a container); false when unknown.
bool KindFromName(std::wstring_view name, Kind* kind);
LPCWSTR KindName(Kind kind);

inline constexpr int kListHeaderHeight = 36;  // units
inline constexpr int kTabIconId = 19;
inline constexpr int kTabLabelId = 14;

struct ListGroup {
  LONG id = 0;
  std::wstring title;
  bool hasHeader = false;
  bool expanded = true;
  std::vector<class Element*> rows;  // children of the list, in display order
  RECT headerPixels{};               // set by layout
  // A virtual group has no row elements of its own: a count of rows of one
  // height, whose shown rows the list binds from its pool (VirtualRows.cpp).
  bool isVirtual = false;
  UINT virtualCount = 0;
  int virtualHeight = 0;

  size_t RowCount() const { return isVirtual ? virtualCount : rows.size(); }
};

// A row of a virtual group that layout found on screen, and where it goes
// (absolute units).
struct RowSlot {
  LONG group = 0;
  UINT index = 0;
  RECT units{};
};

class Element final : public ISkinElement,
                      public ITabStrip,
                      public IScrollList,
                      public IVirtualRows,
                      public IEditBox,
                      public ICustomHost {
 public:
  // A new element with one reference for the caller.
  static Element* Create(Kind kind, LONG id);
  static Element* From(ISkinElement* element) { return static_cast<Element*>(element); }

  // IUnknown
  HRESULT __stdcall QueryInterface(REFIID iid, void** out) override;
  ULONG __stdcall AddRef() override;
  ULONG __stdcall Release() override;

  // ISkinElement
  LONG __stdcall GetId() override { return id_; }
  void __stdcall SetId(LONG id) override { id_ = id; }
  LPCWSTR __stdcall GetKind() override { return KindName(kind_); }
  HRESULT __stdcall FindById(LONG id, ISkinElement** found) override;
  HRESULT __stdcall GetParent(ISkinElement** parent) override;
  UINT __stdcall GetChildCount() override { return static_cast<UINT>(children_.size()); }
  HRESULT __stdcall GetChild(UINT index, ISkinElement** child) override;
  HRESULT __stdcall CreateChild(LPCWSTR kind, LONG id, ISkinElement** child) override;
  HRESULT __stdcall AppendChild(ISkinElement* child) override;
  HRESULT __stdcall RemoveChild(ISkinElement* child) override;
  void __stdcall RemoveAllChildren() override;
  void __stdcall SetText(LPCWSTR text) override;
  UINT __stdcall GetText(LPWSTR buffer, UINT capacity) override;
  void __stdcall SetTextStyle(LPCWSTR styleName) override;
  void __stdcall SetImage(LPCWSTR key) override;
  void __stdcall SetImageBitmap(HBITMAP image) override;
  UINT __stdcall GetImage(LPWSTR buffer, UINT capacity) override;
  DWORD __stdcall GetStyle() override { return style_; }
  void __stdcall ModifyStyle(DWORD add, DWORD remove) override;
  BOOL __stdcall HasStyle(DWORD bits) override { return (style_ & bits) == bits && bits != 0; }
  void __stdcall SetRect(LONG x, LONG y, LONG width, LONG height, DWORD anchors) override;
  void __stdcall GetRect(RECT* units) override;
  void __stdcall GetClientRect(RECT* pixels) override;
  LONG __stdcall GetCheck() override { return check_; }
  void __stdcall SetCheck(LONG state) override;
  void __stdcall SetAttribute(LPCWSTR name, LPCWSTR value) override;
  UINT __stdcall GetAttribute(LPCWSTR name, LPWSTR buffer, UINT capacity) override;
  void __stdcall Invalidate() override;
  HWND __stdcall GetHostWindow() override;
  LONG __stdcall RaiseEvent(LPCWSTR name, WPARAM param1, LPARAM param2) override;
  HRESULT __stdcall Advise(ISiteEvents* sink, DWORD* cookie) override;
  HRESULT __stdcall Unadvise(DWORD cookie) override;

  // ITabStrip (TabStrip.cpp)
  UINT __stdcall GetItemCount() override;
  HRESULT __stdcall GetItem(UINT index, ISkinElement** item) override;
  HRESULT __stdcall AddItem(LPCWSTR text, LPCWSTR iconKey, ISkinElement** item) override;
  void __stdcall SetItemSize(LONG width, LONG height) override;
  void __stdcall SetItemBackground(LPCWSTR imageKey) override;
  HRESULT __stdcall AttachPage(UINT index, ISkinElement* page) override;
  void __stdcall SetSelected(LONG index) override;
  LONG __stdcall GetSelected() override { return selected_; }
  void __stdcall LayoutItems() override;
  void __stdcall SelectItem(LONG index) override;

  // IScrollList (ScrollList.cpp)
  HRESULT __stdcall AddGroup(LONG groupId, LPCWSTR title, BOOL expanded) override;
  HRESULT __stdcall RemoveGroup(LONG groupId) override;
  void __stdcall SetGroupTitle(LONG groupId, LPCWSTR title) override;
  BOOL __stdcall HasGroup(LONG groupId) override { return FindGroup(groupId) != nullptr; }
  void __stdcall ExpandGroup(LONG groupId, BOOL expanded) override;
  BOOL __stdcall IsGroupExpanded(LONG groupId) override;
  HRESULT __stdcall AddRow(LONG groupId, LONG height, ISkinElement** row) override;
  HRESULT __stdcall RemoveRow(ISkinElement* row) override;
  UINT __stdcall GetRowCount(LONG groupId) override;
  HRESULT __stdcall GetRow(LONG groupId, UINT index, ISkinElement** row) override;
  void __stdcall Clear() override;
  void __stdcall ScrollTo(LONG offsetUnits) override;
  LONG __stdcall GetScrollOffset() override { return scroll_; }

  // IVirtualRows (VirtualRows.cpp)
  void __stdcall SetRowSource(IVirtualRowSource* source) override;
  HRESULT __stdcall SetVirtualRows(LONG groupId, UINT count, LONG rowHeight) override;
  void __stdcall RefreshRows(LONG groupId) override;
  HRESULT __stdcall GetRowOf(ISkinElement* element, LONG* groupId, UINT* index) override;
  void __stdcall EnsureRowVisible(LONG groupId, UINT index) override;
  LONG __stdcall GetContentHeight() override;

  // IEditBox (EditBox.cpp)
  void __stdcall SetCueText(LPCWSTR hint) override;
  void __stdcall SetLimit(UINT characters) override;
  void __stdcall Focus() override;
  void __stdcall SelectAll() override;
  HWND __stdcall GetEditWindow() override { return edit_.get(); }

  // ICustomHost (CustomHost.cpp)
  void __stdcall SetPainter(ICustomPaint* painter) override;
  BOOL __stdcall StartTimer(UINT timerId, UINT milliseconds) override;
  void __stdcall StopTimer(UINT timerId) override;

  // --- Engine side ---
  Kind kind() const { return kind_; }
  Element* parent() const { return parent_; }
  const std::vector<ComPtr<Element>>& children() const { return children_; }
  const std::wstring& text() const { return text_; }
  const std::wstring& textStyle() const { return textStyle_; }
  const std::wstring& image() const { return image_; }
  DWORD style() const { return style_; }
  bool visible() const { return (style_ & kSkinStyleVisible) != 0; }
  bool enabled() const { return (style_ & kSkinStyleDisabled) == 0; }
  // Enabled itself and every ancestor.
  bool EffectivelyEnabled() const;
  std::wstring Attribute(std::wstring_view name) const;
  bool HasAttribute(std::wstring_view name) const;
  int IntAttribute(std::wstring_view name, int fallback) const;

  // Unit rectangle as declared and its anchoring reference.
  struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
    DWORD anchors = kAnchorLeft | kAnchorTop;
    int refWidth = 0, refHeight = 0;  // parent size the rectangle was given for
    bool fill = true;                 // no rectangle given: fill the parent
  };
  const Placement& placement() const { return placement_; }
  void SetPlacement(const Placement& placement) { placement_ = placement; }

  // Results of the last layout.
  RECT units{};           // absolute units in the window
  RECT pixels{};          // client pixels
  RECT visiblePixels{};   // pixels clipped by the ancestors; empty when not shown
  bool shown = false;
  // Pointer state set by the router. hoverLevel is how far the change to
  // the current hover state has gone (0 just changed, 1 done); the host
  // window animates it.
  bool hover = false;
  bool pressed = false;
  double hoverLevel = 1.0;

  // Tab strip and tab item state.
  int itemWidth = 64, itemHeight = 80;
  bool verticalTabs = true;
  std::wstring itemBackground;
  bool isPage = false;  // child of a tab strip placed in its page area

  // List state.
  std::vector<ListGroup>& groups() { return groups_; }
  ListGroup* FindGroup(LONG groupId);
  ListGroup* GroupOfRow(const Element* row, size_t* index);
  bool isRow = false;
  int contentHeight = 0;  // units, set by layout
  LONG scrollOffset() const { return scroll_; }
  void ClampScroll();
  // A pooled row of a virtual group: what it shows (boundIndex -1: a spare,
  // shown nowhere) and whether its source must fill it again.
  bool isVirtualRow = false;
  LONG boundGroup = 0;
  LONG boundIndex = -1;
  bool bindingStale = false;
  // The pooled rows for the slots on screen, in slot order, each placed at
  // its slot and bound by the source where it shows another row or was
  // refreshed; the rest become spares.
  std::vector<ComPtr<Element>> RealizeRows(const std::vector<RowSlot>& slots);

  // Edit state.
  ScopedWindow& editWindow() { return edit_; }
  const std::wstring& cueText() const { return cue_; }
  UINT limit() const { return limit_; }

  ICustomPaint* painter() const { return painter_.Get(); }

  // The element at the top of this element's tree.
  Element* Top();
  // Set on the top element of a window's tree by the host window.
  HostWindow* host() const { return host_; }
  void SetHost(HostWindow* host) { host_ = host; }
  // Sinks connected to this element, in connection order.
  std::vector<ComPtr<ISiteEvents>> Sinks() const;
  bool HasSinks() const { return !sinks_.empty(); }

  // Detaches from the parent (the parent's reference is released; the caller
  // must hold one of its own).
  void Detach();
  void Append(Element* child);
  // Placement that fills the parent.
  void Fill();
  // Layout and repaint needed (reaches the host window, if any).
  void MarkDirty();

 private:
  Element(Kind kind, LONG id);
  ~Element();
  void ReleaseWindows();

  ULONG refs_ = 1;
  Kind kind_;
  LONG id_;
  Element* parent_ = nullptr;
  HostWindow* host_ = nullptr;
  std::vector<ComPtr<Element>> children_;
  std::wstring text_;
  std::wstring textStyle_;
  std::wstring image_;
  DWORD style_ = kSkinStyleVisible;
  Placement placement_;
  LONG check_ = kUnchecked;
  std::vector<std::pair<std::wstring, std::wstring>> attributes_;
  struct Connection {
    DWORD cookie;
    ComPtr<ISiteEvents> sink;
  };
  std::vector<Connection> sinks_;
  DWORD nextCookie_ = 1;
  LONG selected_ = -1;
  std::vector<ListGroup> groups_;
  LONG scroll_ = 0;
  std::vector<Element*> virtualRows_;  // the pool: children of this list
  ComPtr<IVirtualRowSource> rowSource_;
  bool binding_ = false;  // a source is filling a row: the list's structure is fixed
  ScopedWindow edit_;
  std::wstring cue_;
  UINT limit_ = 0;
  ComPtr<ICustomPaint> painter_;
};

// Copies text into a caller's buffer, truncated and terminated; returns the full length.
UINT CopyOut(std::wstring_view text, LPWSTR buffer, UINT capacity);

}  // namespace velamen::skinhost
