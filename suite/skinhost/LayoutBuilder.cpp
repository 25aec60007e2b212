/*
 * Turns a parsed layout node tree into an element tree. BuildLayout and BuildLayoutInto check the
 * root's size, then hand a Builder the root's children. Builder::Child creates one element per
 * node, and Apply sets its common attributes and yields its unit size, which becomes the reference
 * size for that element's own children. Tab strip items and list groups and rows go through
 * dedicated methods, and every other child recurses through Children. The first failure stops the
 * walk, writes "<name>: reason" into the caller's error string, and makes the entry point return
 * false or null.
 */
#include "suite/skinhost/LayoutBuilder.h"

#include <cwchar>

namespace velamen::skinhost {

namespace {

// Attributes the builder consumes; the rest are kept on the element.
constexpr std::wstring_view kConsumed[] = {L"id", L"pos", L"anchor", L"text", L"textstyle", L"image", L"visible",
                                          L"disabled", L"check", L"style", L"size", L"caption", L"orientation",
                                          L"itemsize", L"itembackground", L"cue", L"limit"};

// Linear scan over kConsumed. A name found here is handled by Apply and is not copied as a generic
// attribute.
bool IsConsumed(std::wstring_view name) {
  for (std::wstring_view consumed : kConsumed) {
    if (consumed == name) return true;
  }
  return false;
}

// Base 0 lets wcstol read decimal, 0x hex and leading-zero octal, so "0x47B" gives 1147. The whole
// text must be consumed, so "12px" fails. The empty check is needed because wcstol on "" leaves
// end at the terminator and would otherwise pass as 0.
bool ParseLong(const std::wstring& text, long* value) {
  if (text.empty()) return false;
  wchar_t* end = nullptr;
  *value = std::wcstol(text.c_str(), &end, 0);
  return *end == L'\0';
}

// Needs exactly count comma-separated numbers, each trimmed of spaces. A comma must follow every
// part but the last and must not follow the last. With count 4, "1,2,3" fails at i=2 because no
// comma is found, and "1,2,3,4,5" fails at i=3 because one is.
bool ParseList(const std::wstring& text, long* values, size_t count) {
  size_t start = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t comma = text.find(L',', start);
    if ((comma == std::wstring::npos) != (i + 1 == count)) return false;
    std::wstring part = text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
    while (!part.empty() && part.front() == L' ') part.erase(0, 1);
    while (!part.empty() && part.back() == L' ') part.pop_back();
    if (!ParseLong(part, &values[i])) return false;
    // On the last part comma is npos and comma + 1 wraps to 0, but the loop ends there, so start
    // is never read again.
    start = comma + 1;
  }
  return true;
}

// "all" and "none" only match as the whole text. Otherwise names split on '|' or ',' are OR-ed
// into the mask, so "top|right" gives kAnchorTop|kAnchorRight. An unknown or empty part, as in
// "left|", fails.
bool ParseAnchors(const std::wstring& text, DWORD* anchors) {
  if (text == L"all") return *anchors = kAnchorAll, true;
  if (text == L"none") return *anchors = 0, true;
  *anchors = 0;
  size_t start = 0;
  for (;;) {
    const size_t sep = text.find_first_of(L"|,", start);
    const std::wstring part = text.substr(start, sep == std::wstring::npos ? std::wstring::npos : sep - start);
    if (part == L"left") *anchors |= kAnchorLeft;
    else if (part == L"top") *anchors |= kAnchorTop;
    else if (part == L"right") *anchors |= kAnchorRight;
    else if (part == L"bottom") *anchors |= kAnchorBottom;
    else return false;
    if (sep == std::wstring::npos) return true;
    start = sep + 1;
  }
}

// Always returns false so callers can write return Fail(...).
bool Fail(std::wstring* error, const XmlNode& node, const std::wstring& what) {
  *error = L"<" + node.name + L">: " + what;
  return false;
}

// Holds only the error sink. Elements appended before a failure stay in the partly built tree;
// BuildLayoutInto builds into a staging container so this never reaches a live parent.
class Builder {
 public:
  explicit Builder(std::wstring* error) : error_(error) {}

  // Common attributes; size receives the element's own unit size.
  bool Apply(const XmlNode& node, Element& e, int parentWidth, int parentHeight, SIZE* size) {
    long value = 0;
    if (const std::wstring* id = node.Attribute(L"id")) {
      if (!ParseLong(*id, &value)) return Fail(error_, node, L"bad id \"" + *id + L"\"");
      e.SetId(value);
    }
    // Without pos the placement stays default and the element takes its parent's size.
    Element::Placement placement;
    if (const std::wstring* pos = node.Attribute(L"pos")) {
      long v[4];
      // Width and height must be non-negative; x and y may be negative.
      if (!ParseList(*pos, v, 4) || v[2] < 0 || v[3] < 0) return Fail(error_, node, L"bad pos \"" + *pos + L"\"");
      // The placement records the parent's size as its reference so anchors can keep distances
      // from the parent's edges. Anchors default to left|top, and anchor is read only when pos is
      // present.
      placement = Element::Placement{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                                     static_cast<int>(v[3]), kAnchorLeft | kAnchorTop, parentWidth, parentHeight, false};
      if (const std::wstring* anchor = node.Attribute(L"anchor"); anchor && !ParseAnchors(*anchor, &placement.anchors)) {
        return Fail(error_, node, L"bad anchor \"" + *anchor + L"\"");
      }
      *size = SIZE{v[2], v[3]};
    } else {
      *size = SIZE{parentWidth, parentHeight};
    }
    e.SetPlacement(placement);
    if (const std::wstring* text = node.Attribute(L"text")) e.SetText(text->c_str());
    if (const std::wstring* style = node.Attribute(L"textstyle")) e.SetTextStyle(style->c_str());
    if (const std::wstring* image = node.Attribute(L"image")) e.SetImage(image->c_str());
    // Only "0" hides and only "1" disables; any other value leaves the style as it was.
    if (node.AttributeOr(L"visible", L"1") == L"0") e.ModifyStyle(0, kSkinStyleVisible);
    if (node.AttributeOr(L"disabled", L"0") == L"1") e.ModifyStyle(kSkinStyleDisabled, 0);
    if (const std::wstring* check = node.Attribute(L"check")) {
      if (!ParseLong(*check, &value) || value < 0 || value > 2) return Fail(error_, node, L"bad check \"" + *check + L"\"");
      e.SetCheck(value);
    }
    if (const std::wstring* style = node.Attribute(L"style")) {
      if (!ParseLong(*style, &value)) return Fail(error_, node, L"bad style \"" + *style + L"\"");
      // style adds bits and clears none.
      e.ModifyStyle(static_cast<DWORD>(value), 0);
    }
    if (const std::wstring* cue = node.Attribute(L"cue")) e.SetCueText(cue->c_str());
    // Unlike the other attributes, a bad or non-positive limit is ignored silently.
    if (const std::wstring* limit = node.Attribute(L"limit"); limit && ParseLong(*limit, &value) && value > 0) {
      e.SetLimit(static_cast<UINT>(value));
    }
    // Every attribute not listed in kConsumed is kept as given, in node order.
    for (const auto& [name, text] : node.attributes) {
      if (!IsConsumed(name)) e.SetAttribute(name.c_str(), text.c_str());
    }
    return true;
  }

  bool Children(const XmlNode& node, Element& parent, SIZE size) {
    for (const XmlNode& child : node.children) {
      if (!Child(child, parent, size)) return false;
    }
    return true;
  }

 private:
  // The new element is appended to its parent before its own children are built. Its children are
  // measured against its pos size, or against the parent's size when it has no pos.
  bool Child(const XmlNode& node, Element& parent, SIZE parentSize) {
    Kind kind;
    if (!KindFromName(node.name, &kind)) return Fail(error_, node, L"unknown element kind");
    ComPtr<Element> e = ComPtr<Element>::Attach(Element::Create(kind, 0));
    SIZE size{};
    if (!Apply(node, *e.Get(), parentSize.cx, parentSize.cy, &size)) return false;
    parent.Append(e.Get());
    switch (kind) {
      case Kind::kTabStrip: return TabStrip(node, *e.Get(), size);
      case Kind::kList: return List(node, *e.Get(), size);
      default: return Children(node, *e.Get(), size);
    }
  }

  // Any orientation other than "horizontal", including none, makes the tabs vertical. Children
  // named item become strip items; all other children become ordinary elements.
  bool TabStrip(const XmlNode& node, Element& strip, SIZE size) {
    strip.verticalTabs = node.AttributeOr(L"orientation", L"vertical") != L"horizontal";
    if (const std::wstring* itemSize = node.Attribute(L"itemsize")) {
      long v[2];
      if (!ParseList(*itemSize, v, 2) || v[0] <= 0 || v[1] <= 0) return Fail(error_, node, L"bad itemsize");
      strip.SetItemSize(v[0], v[1]);
    }
    if (const std::wstring* background = node.Attribute(L"itembackground")) strip.SetItemBackground(background->c_str());
    for (const XmlNode& child : node.children) {
      if (child.name != L"item") {
        if (!Child(child, strip, size)) return false;
        continue;
      }
      ComPtr<ISkinElement> item;
      strip.AddItem(child.AttributeOr(L"text", L"").c_str(), child.AttributeOr(L"icon", L"").c_str(), item.Put());
      long id = 0;
      if (const std::wstring* text = child.Attribute(L"id")) {
        if (!ParseLong(*text, &id)) return Fail(error_, child, L"bad id");
        item->SetId(id);
      }
      // Selects the item just added (count - 1), so a later selected item overrides an earlier
      // one.
      if (child.AttributeOr(L"selected", L"0") == L"1") strip.SetSelected(static_cast<LONG>(strip.GetItemCount()) - 1);
    }
    return true;
  }

  // A group's id defaults to 0, a missing title passes null, and a group is expanded unless
  // expanded="0". Every child of a group must be a row with a non-negative height. A row's
  // children are laid out in a box as wide as the list and as high as the row.
  bool List(const XmlNode& node, Element& list, SIZE size) {
    for (const XmlNode& group : node.children) {
      if (group.name != L"group") {
        if (!Child(group, list, size)) return false;
        continue;
      }
      long id = 0;
      if (!ParseLong(group.AttributeOr(L"id", L"0"), &id)) return Fail(error_, group, L"bad id");
      const std::wstring* title = group.Attribute(L"title");
      list.AddGroup(id, title ? title->c_str() : nullptr, group.AttributeOr(L"expanded", L"1") != L"0");
      for (const XmlNode& rowNode : group.children) {
        long height = 0;
        if (rowNode.name != L"row" || !ParseLong(rowNode.AttributeOr(L"height", L""), &height) || height < 0) {
          return Fail(error_, rowNode, L"a group holds <row height=\"...\"> elements");
        }
        ComPtr<ISkinElement> row;
        list.AddRow(id, height, row.Put());
        long rowId = 0;
        // A row id that does not parse is ignored, while a bad group id fails.
        if (const std::wstring* text = rowNode.Attribute(L"id"); text && ParseLong(*text, &rowId)) row->SetId(rowId);
        if (!Children(rowNode, *Element::From(row.Get()), SIZE{size.cx, height})) return false;
      }
    }
    return true;
  }

  std::wstring* error_;
};

}  // namespace

// The fields of info not set by size or caption keep the defaults given. A failure returns null
// through the comma expression after Fail sets the error.
Element* BuildLayout(const XmlNode& root, int defaultWidth, int defaultHeight, LayoutRoot* info, std::wstring* error) {
  *info = LayoutRoot{defaultWidth, defaultHeight, 0};
  long v[2];
  if (const std::wstring* size = root.Attribute(L"size")) {
    if (!ParseList(*size, v, 2) || v[0] <= 0 || v[1] <= 0) return Fail(error, root, L"bad size"), nullptr;
    info->width = v[0];
    info->height = v[1];
  }
  if (const std::wstring* caption = root.Attribute(L"caption")) {
    if (!ParseLong(*caption, &v[0]) || v[0] < 0) return Fail(error, root, L"bad caption"), nullptr;
    info->caption = v[0];
  }
  ComPtr<Element> top = ComPtr<Element>::Attach(Element::Create(Kind::kContainer, 0));
  Builder builder(error);
  SIZE size{};
  // Apply runs with the layout size, so the root's ids and attributes land on the top container.
  if (!builder.Apply(root, *top.Get(), info->width, info->height, &size)) return nullptr;
  // Replaces whatever pos gave: the top element always sits at 0,0, fills the layout size and is
  // anchored on all sides.
  top->SetPlacement(Element::Placement{0, 0, info->width, info->height, kAnchorAll, 0, 0, false});
  if (!builder.Children(root, *top.Get(), SIZE{info->width, info->height})) return nullptr;
  // Detach hands the creation reference to the caller.
  return top.Detach();
}

bool BuildLayoutInto(const XmlNode& root, Element& parent, int parentWidth, int parentHeight, std::wstring* error) {
  // A layout that declares its size was drawn for that size: its anchors
  // keep their distances from it, whatever size the parent has now.
  SIZE reference{parentWidth, parentHeight};
  if (const std::wstring* size = root.Attribute(L"size")) {
    long v[2];
    if (!ParseList(*size, v, 2) || v[0] <= 0 || v[1] <= 0) return Fail(error, root, L"bad size");
    reference = SIZE{v[0], v[1]};
  }
  // Built aside first: a bad layout leaves the parent as it was.
  ComPtr<Element> staging = ComPtr<Element>::Attach(Element::Create(Kind::kContainer, 0));
  // The root's own attributes are not applied; only its children are built, against the reference
  // size.
  if (!Builder(error).Children(root, *staging.Get(), reference)) return false;
  while (!staging->children().empty()) parent.AppendChild(staging->children().front().Get());
  return true;
}

}  // namespace velamen::skinhost
