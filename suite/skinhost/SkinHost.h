#pragma once
// The contract between the program and the UI host library: the engine
// "skinhost.dll" (suite root) and its proxy "UTILS\SkinHostProxy.dll".
//
// Every interface is COM-style: IUnknown-based, reference counted, __stdcall,
// no C++ library types across the boundary. Objects free themselves on their
// last Release. Every call is made on the thread that created the window the
// element lives in (the UI thread); nothing here is thread-safe.
//
// Lengths in layouts and element rectangles are units (pixels at 96 DPI); the
// engine scales them to pixels through "scale" when DPI awareness is on.

#include <windows.h>
#include <unknwn.h>

namespace velamen {

// --- Classes and interfaces the engine creates through DllGetClassObject ---
// {58E1F4B8-8BD3-4AA0-BBE8-5E46AC01A0CE}
inline constexpr GUID CLSID_SkinRoot = {0x58E1F4B8, 0x8BD3, 0x4AA0, {0xBB, 0xE8, 0x5E, 0x46, 0xAC, 0x01, 0xA0, 0xCE}};
// {3EF72492-42FE-427D-9639-5FDA57070B0F}
inline constexpr GUID IID_ISkinRoot = {0x3EF72492, 0x42FE, 0x427D, {0x96, 0x39, 0x5F, 0xDA, 0x57, 0x07, 0x0B, 0x0F}};
// {36D87C72-B695-4A0D-94A1-D33C385475CA}
inline constexpr GUID CLSID_LayoutDocument = {0x36D87C72, 0xB695, 0x4A0D, {0x94, 0xA1, 0xD3, 0x3C, 0x38, 0x54, 0x75, 0xCA}};
// {14F35D78-373D-4321-B075-8053FFEB6976}
inline constexpr GUID IID_ILayoutDocument = {0x14F35D78, 0x373D, 0x4321, {0xB0, 0x75, 0x80, 0x53, 0xFF, 0xEB, 0x69, 0x76}};
// {27CA8633-8455-457E-918F-EE6723BF6705}
inline constexpr GUID CLSID_ResourceDocument = {0x27CA8633, 0x8455, 0x457E, {0x91, 0x8F, 0xEE, 0x67, 0x23, 0xBF, 0x67, 0x05}};
// {2687326B-85E5-47C0-8261-59ED94511B7B}
inline constexpr GUID IID_IResourceDocument = {0x2687326B, 0x85E5, 0x47C0, {0x82, 0x61, 0x59, 0xED, 0x94, 0x51, 0x1B, 0x7B}};
// The window event sink (DIID_Isite_events).
// {186A8A2B-8AA1-4243-A4EC-D6081C0BFC67}
inline constexpr GUID DIID_Isite_events = {0x186A8A2B, 0x8AA1, 0x4243, {0xA4, 0xEC, 0xD6, 0x08, 0x1C, 0x0B, 0xFC, 0x67}};
// Tab strip control interface.
// {F8529872-02A9-4DB2-8CCC-A9241CF5DFA8}
inline constexpr GUID IID_ITabStrip = {0xF8529872, 0x02A9, 0x4DB2, {0x8C, 0xCC, 0xA9, 0x24, 0x1C, 0xF5, 0xDF, 0xA8}};

// Identifiers chosen by this library.
// {C0CE8ACE-4697-4E4F-AA5A-22D39AC1BC06}
inline constexpr GUID IID_ISkinElement = {0xC0CE8ACE, 0x4697, 0x4E4F, {0xAA, 0x5A, 0x22, 0xD3, 0x9A, 0xC1, 0xBC, 0x06}};
// {CEEC07A1-DC11-43C4-9F84-25CE4C7BA090}
inline constexpr GUID IID_ISkinManager = {0xCEEC07A1, 0xDC11, 0x43C4, {0x9F, 0x84, 0x25, 0xCE, 0x4C, 0x7B, 0xA0, 0x90}};
// {0E875C8E-27B9-4036-A520-456D65CC2B91}
inline constexpr GUID IID_IResourceRegistry = {0x0E875C8E, 0x27B9, 0x4036, {0xA5, 0x20, 0x45, 0x6D, 0x65, 0xCC, 0x2B, 0x91}};
// {61237D80-DE6E-485C-9CC4-2E5A08781B5F}
inline constexpr GUID IID_IScrollList = {0x61237D80, 0xDE6E, 0x485C, {0x9C, 0xC4, 0x2E, 0x5A, 0x08, 0x78, 0x1B, 0x5F}};
// {1D18BF75-3226-480B-9082-B6E05B446645}
inline constexpr GUID IID_IVirtualRows = {0x1D18BF75, 0x3226, 0x480B, {0x90, 0x82, 0xB6, 0xE0, 0x5B, 0x44, 0x66, 0x45}};
// {AB59CFD0-D32A-47A7-9FBE-6F6ECC513F79}
inline constexpr GUID IID_IVirtualRowSource = {0xAB59CFD0, 0xD32A, 0x47A7, {0x9F, 0xBE, 0x6F, 0x6E, 0xCC, 0x51, 0x3F, 0x79}};
// {44948C9C-FD1B-4183-B16F-371E8F4ADCEC}
inline constexpr GUID IID_IEditBox = {0x44948C9C, 0xFD1B, 0x4183, {0xB1, 0x6F, 0x37, 0x1E, 0x8F, 0x4A, 0xDC, 0xEC}};
// {AF661C2B-8837-47F9-AA40-4BDB12CED404}
inline constexpr GUID IID_ICustomHost = {0xAF661C2B, 0x8837, 0x47F9, {0xAA, 0x40, 0x4B, 0xDB, 0x12, 0xCE, 0xD4, 0x04}};
// {D1945F87-67AE-4199-AF03-A21D9A121CC3}
inline constexpr GUID IID_ICustomPaint = {0xD1945F87, 0x67AE, 0x4199, {0xAF, 0x03, 0xA2, 0x1D, 0x9A, 0x12, 0x1C, 0xC3}};
// {5951A1BB-5954-42E5-8A0E-D5A1699B758A}
inline constexpr GUID IID_ISkinCanvas = {0x5951A1BB, 0x5954, 0x42E5, {0x8A, 0x0E, 0xD5, 0xA1, 0x69, 0x9B, 0x75, 0x8A}};
// {66643CDE-2BC3-4BA3-84DD-EAFCCC8FC4A7}
inline constexpr GUID IID_ISkinAutomation = {0x66643CDE, 0x2BC3, 0x4BA3, {0x84, 0xDD, 0xEA, 0xFC, 0xCC, 0x8F, 0xC4, 0xA7}};
// {2B704F8A-06FA-43C3-BF3F-463AC095256D}
inline constexpr GUID IID_IElementSnapshot = {0x2B704F8A, 0x06FA, 0x43C3, {0xBF, 0x3F, 0x46, 0x3A, 0xC0, 0x95, 0x25, 0x6D}};
// {721B4BC4-368C-4B5E-94F3-EADF9C477E90}
inline constexpr GUID IID_ISiteUIProxy = {0x721B4BC4, 0x368C, 0x4B5E, {0x94, 0xF3, 0xEA, 0xDF, 0x9C, 0x47, 0x7E, 0x90}};
// {FC933F3B-6661-4E8C-94D3-EEC265437CE7}
inline constexpr GUID IID_IMiniUICompatible = {0xFC933F3B, 0x6661, 0x4E8C, {0x94, 0xD3, 0xEE, 0xC2, 0x65, 0x43, 0x7C, 0xE7}};
// {B009CFCD-2E23-4A48-8B86-4646111CD5C1}
inline constexpr GUID IID_IChangeSkinManager = {0xB009CFCD, 0x2E23, 0x4A48, {0x8B, 0x86, 0x46, 0x46, 0x11, 0x1C, 0xD5, 0xC1}};
// {24A51A77-01E0-40A8-9B85-24DC3C7FCD73}
inline constexpr GUID IID_IMessageBoxService = {0x24A51A77, 0x01E0, 0x40A8, {0x9B, 0x85, 0x24, 0xDC, 0x3C, 0x7F, 0xCD, 0x73}};

// --- Style bits of an element (ModifyStyle / HasStyle) ---
inline constexpr DWORD kSkinStyleVisible = WS_VISIBLE;  // shown (also on every ancestor) when set
inline constexpr DWORD kSkinStyleDisabled = 1024;       // no hover, no clicks, drawn greyed
inline constexpr DWORD kSkinStyleSelected = 2048;       // drawn as selected (tab items, navigation rows)

// Anchors (SetRect): which parent edges an element keeps its distance to.
inline constexpr DWORD kAnchorLeft = 1;
inline constexpr DWORD kAnchorTop = 2;
inline constexpr DWORD kAnchorRight = 4;
inline constexpr DWORD kAnchorBottom = 8;
inline constexpr DWORD kAnchorAll = 15;

// Check states (check boxes and switches).
inline constexpr LONG kUnchecked = 0;
inline constexpr LONG kChecked = 1;
inline constexpr LONG kIndeterminate = 2;

// --- Events ---
// Clicks arrive as WM_COMMAND with wParam = the control id (notification code
// 0 in the high word), lParam = 0; an edit box sends WM_COMMAND with
// MAKEWPARAM(id, EN_CHANGE) when its text changes. Tab strips and lists send
// WM_NOTIFY with lParam pointing at a SkinNotify valid during the call.
inline constexpr LONG kTabSelChanging = -552;  // result non-zero vetoes the change
inline constexpr LONG kTabSelChanged = -551;
inline constexpr LONG kTabSelDone = 2038;      // sent after kTabSelChanged, and on a click on the current item
inline constexpr LONG kListRowClick = -2;      // item = row index in its group; group = group id
inline constexpr LONG kListRowDoubleClick = -3;
inline constexpr LONG kListGroupToggled = 2100;  // item = group id; group = 1 when now expanded

struct ISkinElement;

struct SkinNotify {
  ISkinElement* from;    // the tab strip or list (no reference added)
  LONG item;             // item index (see the codes above)
  LONG code;             // notification code
  LONG group;            // list group id, 0 for tab strips
  ISkinElement* target;  // the tab item or list row concerned, or null
};

// Named events raised by elements or custom controls ("OnProgress" with the
// percent in param1): message kSkinNamedEvent, lParam pointing at this record.
inline constexpr UINT kSkinNamedEvent = WM_APP + 0x5E1;
struct SkinNamedEvent {
  LPCWSTR name;
  WPARAM param1;
  LPARAM param2;
};

// DIID_Isite_events: what every skinned window implements. An event raised on
// an element goes to the sinks of the nearest element, from the source upward,
// that has any sink connected. The result matters only for kTabSelChanging.
struct ISiteEvents : IUnknown {
  virtual LONG __stdcall OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, ISkinElement* source) = 0;
};

// --- Drawing service handed to custom controls ---
// Colours are 0xAARRGGBB. Rectangles are pixels in the window's client area.
struct ISkinCanvas : IUnknown {
  virtual void __stdcall FillRect(const RECT* rect, DWORD argb, LONG cornerRadius) = 0;
  virtual BOOL __stdcall DrawImage(LPCWSTR key, const RECT* dest, BYTE alpha) = 0;
  virtual void __stdcall DrawText(LPCWSTR text, const RECT* rect, LPCWSTR textStyle, UINT dtFormat) = 0;
  virtual void __stdcall PushClip(const RECT* rect) = 0;
  virtual void __stdcall PopClip() = 0;
  virtual LONG __stdcall Scale(LONG units) = 0;
};

// Implemented by the program for a custom-drawn control (kind "custom").
struct ICustomPaint : IUnknown {
  virtual void __stdcall Paint(ISkinCanvas* canvas, const RECT* rect) = 0;
  virtual void __stdcall OnTimer(UINT timerId) = 0;
  virtual void __stdcall OnSize(LONG widthPixels, LONG heightPixels) = 0;
};

// --- Elements ---
struct ISkinElement : IUnknown {
  virtual LONG __stdcall GetId() = 0;
  virtual void __stdcall SetId(LONG id) = 0;
  // Kind name ("container", "label", "button", ...); owned by the engine.
  virtual LPCWSTR __stdcall GetKind() = 0;
  // Deep search of the descendants (not the element itself), depth first.
  virtual HRESULT __stdcall FindById(LONG id, ISkinElement** found) = 0;
  virtual HRESULT __stdcall GetParent(ISkinElement** parent) = 0;
  virtual UINT __stdcall GetChildCount() = 0;
  virtual HRESULT __stdcall GetChild(UINT index, ISkinElement** child) = 0;
  // Creates an element of a kind at the end of the children.
  virtual HRESULT __stdcall CreateChild(LPCWSTR kind, LONG id, ISkinElement** child) = 0;
  // Moves a detached element (or one from elsewhere) to the end of the children.
  virtual HRESULT __stdcall AppendChild(ISkinElement* child) = 0;
  virtual HRESULT __stdcall RemoveChild(ISkinElement* child) = 0;
  virtual void __stdcall RemoveAllChildren() = 0;
  // Text: "IDS_" keys resolve through the skin; "[.]...[/.]" blocks style the text after them.
  virtual void __stdcall SetText(LPCWSTR text) = 0;
  // Copies the text (as set) into buffer, truncated and terminated; returns its full length.
  virtual UINT __stdcall GetText(LPWSTR buffer, UINT capacity) = 0;
  virtual void __stdcall SetTextStyle(LPCWSTR styleName) = 0;
  virtual void __stdcall SetImage(LPCWSTR key) = 0;
  // An image handle from ISkinRoot::GetImage (the engine maps it back to its key).
  virtual void __stdcall SetImageBitmap(HBITMAP image) = 0;
  virtual UINT __stdcall GetImage(LPWSTR buffer, UINT capacity) = 0;
  virtual DWORD __stdcall GetStyle() = 0;
  virtual void __stdcall ModifyStyle(DWORD add, DWORD remove) = 0;
  virtual BOOL __stdcall HasStyle(DWORD bits) = 0;
  // Rectangle in units relative to the parent; anchors keep edge distances
  // when the parent is resized later.
  virtual void __stdcall SetRect(LONG x, LONG y, LONG width, LONG height, DWORD anchors) = 0;
  virtual void __stdcall GetRect(RECT* units) = 0;
  // Current position in pixels in the host window's client area (empty when hidden).
  virtual void __stdcall GetClientRect(RECT* pixels) = 0;
  virtual LONG __stdcall GetCheck() = 0;
  virtual void __stdcall SetCheck(LONG state) = 0;
  // Free-form attributes from the layout ("link", "msgid", "hoverimage", ...).
  virtual void __stdcall SetAttribute(LPCWSTR name, LPCWSTR value) = 0;
  virtual UINT __stdcall GetAttribute(LPCWSTR name, LPWSTR buffer, UINT capacity) = 0;
  virtual void __stdcall Invalidate() = 0;
  virtual HWND __stdcall GetHostWindow() = 0;
  // Raises a named event from this element (kSkinNamedEvent) as a custom control would.
  virtual LONG __stdcall RaiseEvent(LPCWSTR name, WPARAM param1, LPARAM param2) = 0;
  virtual HRESULT __stdcall Advise(ISiteEvents* sink, DWORD* cookie) = 0;
  virtual HRESULT __stdcall Unadvise(DWORD cookie) = 0;
};

// Tab strip (kind "tabstrip"): items with an icon (child id 19) and a label
// (child id 14), and a page area where attached page elements are placed.
// SetText / SetImage / SetImageBitmap on an item reach its label and icon.
struct ITabStrip : IUnknown {
  virtual UINT __stdcall GetItemCount() = 0;
  virtual HRESULT __stdcall GetItem(UINT index, ISkinElement** item) = 0;
  virtual HRESULT __stdcall AddItem(LPCWSTR text, LPCWSTR iconKey, ISkinElement** item) = 0;
  virtual void __stdcall SetItemSize(LONG width, LONG height) = 0;
  virtual void __stdcall SetItemBackground(LPCWSTR imageKey) = 0;
  // Puts the page into the page area, filling it; the strip does not show or hide pages.
  virtual HRESULT __stdcall AttachPage(UINT index, ISkinElement* page) = 0;
  // Selects without notifications; -1 clears the selection.
  virtual void __stdcall SetSelected(LONG index) = 0;
  virtual LONG __stdcall GetSelected() = 0;
  // Re-applies the item size and default icon and label placement.
  virtual void __stdcall LayoutItems() = 0;
  // Selects as a click does: kTabSelChanging (vetoable), kTabSelChanged, kTabSelDone.
  virtual void __stdcall SelectItem(LONG index) = 0;
};

// Scrollable grouped list (kind "list"). Rows are containers the caller fills.
// A group created with a null title has no header.
struct IScrollList : IUnknown {
  virtual HRESULT __stdcall AddGroup(LONG groupId, LPCWSTR title, BOOL expanded) = 0;
  virtual HRESULT __stdcall RemoveGroup(LONG groupId) = 0;
  virtual void __stdcall SetGroupTitle(LONG groupId, LPCWSTR title) = 0;
  virtual BOOL __stdcall HasGroup(LONG groupId) = 0;
  virtual void __stdcall ExpandGroup(LONG groupId, BOOL expanded) = 0;
  virtual BOOL __stdcall IsGroupExpanded(LONG groupId) = 0;
  // Adds a row container of the given height (units) at the end of the group
  // (the group is created without a header when missing).
  virtual HRESULT __stdcall AddRow(LONG groupId, LONG height, ISkinElement** row) = 0;
  virtual HRESULT __stdcall RemoveRow(ISkinElement* row) = 0;
  virtual UINT __stdcall GetRowCount(LONG groupId) = 0;
  virtual HRESULT __stdcall GetRow(LONG groupId, UINT index, ISkinElement** row) = 0;
  virtual void __stdcall Clear() = 0;
  virtual void __stdcall ScrollTo(LONG offsetUnits) = 0;
  virtual LONG __stdcall GetScrollOffset() = 0;
};

// Rows of a list that exist only as data (kind "list", beside IScrollList).
// A virtual group holds a count of rows of one height; the list makes row
// elements only for the rows on screen, recycles them as the list scrolls,
// and asks the source to fill each one it (re)binds. Painting, hit testing
// and layout therefore cost the same for ten rows as for a million.
//
// Row elements are the list's: a caller must not keep one beyond the event
// or call it was handed in, nor remove it. Clicks on a row arrive as
// kListRowClick / kListRowDoubleClick with the row's index in its group;
// events of a row's children carry the child as their source, and GetRowOf
// names the row it belongs to.
struct IVirtualRowSource : IUnknown {
  // Fills `row` (a container as wide as the list and as high as the group's
  // rows) for row `index` of the group. The list recycles rows: a row keeps
  // the children an earlier call created. Called while the window is laid
  // out (painting, input, GetRect/GetClientRect); the source changes only
  // the row it is given and never the list itself.
  virtual void __stdcall BindRow(LONG groupId, UINT index, ISkinElement* row) = 0;
};
struct IVirtualRows : IUnknown {
  // The source is held until replaced (null detaches) or the list is released.
  virtual void __stdcall SetRowSource(IVirtualRowSource* source) = 0;
  // Makes the group virtual with `count` rows of `rowHeight` units (the
  // group is created without a header when missing); rows it held before
  // are removed. Rows already bound keep their contents while their index
  // stays below the count.
  virtual HRESULT __stdcall SetVirtualRows(LONG groupId, UINT count, LONG rowHeight) = 0;
  // Binds the shown rows of the group again (kAllGroups: of every virtual
  // group) at the next layout, after their data changed.
  virtual void __stdcall RefreshRows(LONG groupId) = 0;
  // The virtual row holding `element` (the row itself or a descendant):
  // E_INVALIDARG when the element is not in a bound row of this list.
  virtual HRESULT __stdcall GetRowOf(ISkinElement* element, LONG* groupId, UINT* index) = 0;
  // Scrolls the least needed to show the whole row.
  virtual void __stdcall EnsureRowVisible(LONG groupId, UINT index) = 0;
  // Height of every group and row together, units (after layout).
  virtual LONG __stdcall GetContentHeight() = 0;
};
inline constexpr LONG kAllGroups = LONG(0x80000000);

// Text input (kind "edit"): a real EDIT child window.
struct IEditBox : IUnknown {
  virtual void __stdcall SetCueText(LPCWSTR hint) = 0;
  virtual void __stdcall SetLimit(UINT characters) = 0;
  virtual void __stdcall Focus() = 0;
  virtual void __stdcall SelectAll() = 0;
  virtual HWND __stdcall GetEditWindow() = 0;
};

// Host of a custom-drawn control (kind "custom").
struct ICustomHost : IUnknown {
  virtual void __stdcall SetPainter(ICustomPaint* painter) = 0;  // null detaches
  virtual BOOL __stdcall StartTimer(UINT timerId, UINT milliseconds) = 0;  // UI-thread timer
  virtual void __stdcall StopTimer(UINT timerId) = 0;
};

// --- Resources ---
struct IResourceDocument : IUnknown {
  virtual HRESULT __stdcall LoadFile(LPCWSTR path) = 0;
  virtual HRESULT __stdcall LoadText(LPCWSTR xml) = 0;
  // Merges the document's strings, images, text styles and values into the root.
  virtual HRESULT __stdcall Apply() = 0;
};

struct IResourceRegistry : IUnknown {
  virtual HRESULT __stdcall Register(IResourceDocument* document) = 0;
  virtual UINT __stdcall GetCount() = 0;
};

// The theme layer: theme files override resource documents.
struct ISkinManager : IUnknown {
  virtual HRESULT __stdcall LoadTheme(LPCWSTR path) = 0;
  // Declared version of the last theme loaded ("1.0.0.1"), empty when none.
  virtual UINT __stdcall GetThemeVersion(LPWSTR buffer, UINT capacity) = 0;
  virtual UINT __stdcall GetThemeName(LPWSTR buffer, UINT capacity) = 0;
};

// The UI root: one per process. Holds the merged resources.
struct ISkinRoot : IUnknown {
  virtual HRESULT __stdcall GetSkinManager(ISkinManager** manager) = 0;
  virtual HRESULT __stdcall GetResourceRegistry(IResourceRegistry** registry) = 0;
  // 32-bpp premultiplied DIB owned by the root for its lifetime; null when unknown.
  virtual HBITMAP __stdcall GetImage(LPCWSTR key) = 0;
  // The string for an "IDS_" key, owned by the root (valid until its key is
  // loaded again); null when unknown. Formats use printf conventions.
  virtual LPCWSTR __stdcall GetString(LPCWSTR key) = 0;
  // A named value of the skin ("privacy_list_item_size"); fallback when unknown.
  virtual LONG __stdcall GetValue(LPCWSTR name, LONG fallback) = 0;
  // A detached element (for example a page root), to be attached by AppendChild or AttachPage.
  virtual HRESULT __stdcall CreateElement(LPCWSTR kind, LONG id, ISkinElement** element) = 0;
  // Element tree of a window built by a layout document; E_FAIL when none.
  virtual HRESULT __stdcall GetWindowElement(HWND window, ISkinElement** element) = 0;
  // A new layout or resource document (CLSID_LayoutDocument / CLSID_ResourceDocument).
  virtual HRESULT __stdcall CreateObject(REFCLSID clsid, REFIID iid, void** object) = 0;
};

// A layout file. Build either fills a host window (subclassing it: painting,
// input and sizing are the engine's from then on; the window keeps its own
// procedure for every other message) or fills an element.
struct ILayoutDocument : IUnknown {
  virtual HRESULT __stdcall LoadFile(LPCWSTR path) = 0;
  virtual HRESULT __stdcall LoadText(LPCWSTR xml) = 0;
  // Sizes the window to the layout's size (when given) and returns the root element.
  virtual HRESULT __stdcall BuildWindow(HWND host, ISkinElement** root) = 0;
  // Builds the layout's children into parent (the layout's own root attributes are ignored).
  virtual HRESULT __stdcall BuildInto(ISkinElement* parent) = 0;
};

// --- Automation (tests) ---
// A copy of a window's element tree at one moment, in depth-first order.
// Works in-process and across processes (the target window answers through
// WM_COPYDATA on its UI thread).
struct SkinElementInfo {
  LONG id;
  DWORD style;
  LONG check;
  RECT screenRect;   // pixels on the screen; empty when not shown
  BOOL shown;        // visible, itself and every ancestor
  UINT depth;
};
struct IElementSnapshot : IUnknown {
  virtual UINT __stdcall GetCount() = 0;
  virtual BOOL __stdcall GetInfo(UINT index, SkinElementInfo* info) = 0;
  virtual UINT __stdcall GetKind(UINT index, LPWSTR buffer, UINT capacity) = 0;
  virtual UINT __stdcall GetText(UINT index, LPWSTR buffer, UINT capacity) = 0;  // text as set, markup included
  virtual UINT __stdcall GetImage(UINT index, LPWSTR buffer, UINT capacity) = 0;
  // Index path ("0/2/1") that Click accepts.
  virtual UINT __stdcall GetPath(UINT index, LPWSTR buffer, UINT capacity) = 0;
  // First element with the id, or -1.
  virtual LONG __stdcall FindById(LONG id) = 0;
};
struct ISkinAutomation : IUnknown {
  virtual HRESULT __stdcall Snapshot(HWND window, IElementSnapshot** snapshot) = 0;
  // Clicks the element exactly as a mouse click would, after the current
  // message is done (queued to the window's thread). E_INVALIDARG when no
  // such element is shown and enabled. ClickById clicks the first element of
  // the id that is.
  virtual HRESULT __stdcall Click(HWND window, LPCWSTR path) = 0;
  virtual HRESULT __stdcall ClickById(HWND window, LONG id) = 0;
};

// --- Proxy (UTILS\SkinHostProxy.dll) ---
// The message-box service: (owner, text, caption, Windows message-box type,
// three reserved zeros) -> IDOK..IDNO, 0 when the box could not be built.
struct IMessageBoxService : IUnknown {
  virtual INT __stdcall ShowMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, UINT_PTR reserved1,
                                       UINT_PTR reserved2, UINT_PTR reserved3) = 0;
};
struct ISiteUIProxy : IUnknown {
  virtual HRESULT __stdcall SetRoot(ISkinRoot* root) = 0;
  virtual HRESULT __stdcall GetRoot(ISkinRoot** root) = 0;
  virtual HRESULT __stdcall GetMessageBoxService(IMessageBoxService** service) = 0;
};
struct IMiniUICompatible : IUnknown {
  // Contract version of the proxy (1).
  virtual UINT __stdcall GetContractVersion() = 0;
  virtual BOOL __stdcall HasRoot() = 0;
};
struct IChangeSkinManager : IUnknown {
  // Loads a theme file into the root's skin manager and repaints every skinned window.
  virtual HRESULT __stdcall ChangeSkin(LPCWSTR themePath) = 0;
};

// --- Exports ---
// skinhost.dll: DllGetClassObject, set_dpi_flag, scale.
using SetDpiFlagFunction = void(__stdcall*)(BOOL dpiAware);
using ScaleFunction = LONG(__stdcall*)(LONG units);
// SkinHostProxy.dll. Each returns an object with one reference for the caller.
using GetSiteUIProxyFunction = ISiteUIProxy*(__stdcall*)();
using GetMiniUICompatibleFunction = IMiniUICompatible*(__stdcall*)();
using GetChangeSkinManagerFunction = IChangeSkinManager*(__stdcall*)();

// Keeps one sink connected to one element; disconnects on destruction.
// Replaces hand-paired Advise/Unadvise calls.
class SkinEventConnection {
 public:
  SkinEventConnection() noexcept = default;
  SkinEventConnection(ISkinElement* source, ISiteEvents* sink) noexcept { Connect(source, sink); }
  SkinEventConnection(SkinEventConnection&& other) noexcept : source_(other.source_), cookie_(other.cookie_) {
    other.source_ = nullptr;
    other.cookie_ = 0;
  }
  SkinEventConnection& operator=(SkinEventConnection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      source_ = other.source_;
      cookie_ = other.cookie_;
      other.source_ = nullptr;
      other.cookie_ = 0;
    }
    return *this;
  }
  SkinEventConnection(const SkinEventConnection&) = delete;
  SkinEventConnection& operator=(const SkinEventConnection&) = delete;
  ~SkinEventConnection() { Disconnect(); }

  bool Connect(ISkinElement* source, ISiteEvents* sink) noexcept {
    Disconnect();
    if (source == nullptr || sink == nullptr) return false;
    DWORD cookie = 0;
    if (FAILED(source->Advise(sink, &cookie))) return false;
    source->AddRef();
    source_ = source;
    cookie_ = cookie;
    return true;
  }
  void Disconnect() noexcept {
    if (source_ == nullptr) return;
    source_->Unadvise(cookie_);
    source_->Release();
    source_ = nullptr;
    cookie_ = 0;
  }
  bool connected() const noexcept { return source_ != nullptr; }
  ISkinElement* source() const noexcept { return source_; }  // not owned by the caller

 private:
  ISkinElement* source_ = nullptr;  // one reference held
  DWORD cookie_ = 0;
};

}  // namespace velamen
