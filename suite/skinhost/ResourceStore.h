#pragma once
// The merged resources of the skin: strings ("IDS_" keys), images ("IDI_",
// "IDR_" keys), text styles and named values. Later documents override
// earlier ones key by key.
//
// Resource document format (ours):
//   <resources version="1.0.0.1" name="default">
//     <string key="IDS_X">text with %d</string>
//     <image key="IDI_X" file="images/x.png" file2x="images/x@2x.png" grid="l,t,r,b"/>
//     <textstyle name="title" font="微软雅黑,宋体,Tahoma" size="18" color="#333333"
//                bold="1" underline="0" align="left|center|right" wrap="1"/>
//     <value name="privacy_list_item_size" value="64"/>
//     <include file="other.xml"/>
//   </resources>
// Paths are relative to the document's folder.
//
// An image file is decoded on its first use, not when its document merges:
// a skin names far more images than one window shows, and decoding them all
// would hold up every window's first paint. Merging checks that the file is
// there; a file that turns out not to decode reads as no image.

#include <map>
#include <string>
#include <string_view>

#include "common/UniqueHandle.h"
#include "suite/skinhost/Renderer.h"
#include "suite/skinhost/TextStyle.h"
#include "suite/skinhost/XmlReader.h"

namespace velamen::skinhost {

class ResourceStore {
 public:
  // Merges a parsed document. folder: where relative paths start (with a
  // trailing separator). Returns false with error set on the first bad entry;
  // entries before it stay merged.
  bool Merge(const XmlNode& document, const std::wstring& folder, std::wstring* error);
  bool MergeFile(const std::wstring& path, std::wstring* error);

  const std::wstring* String(std::wstring_view key) const;
  // Decodes the image on its first use; null when unknown or undecodable.
  const SkinImage* Image(std::wstring_view key) const;
  // The key of an image already handed out; empty for any other bitmap.
  std::wstring KeyOf(HBITMAP bitmap) const;
  // The named style, or the default look when unknown (or the name is empty).
  TextStyle Style(std::wstring_view name) const;
  bool HasStyle(std::wstring_view name) const { return styles_.count(std::wstring(name)) != 0; }
  long Value(std::wstring_view name, long fallback) const;
  // Text for display: an "IDS_" key that resolves becomes its string.
  std::wstring ResolveText(const std::wstring& text) const;
  const std::wstring& version() const { return version_; }
  const std::wstring& name() const { return name_; }

  void AddImage(const std::wstring& key, ScopedBitmap bitmap, int width, int height, RECT grid);
  void AddStyle(const std::wstring& name, const TextStyle& style) { styles_[name] = style; }

 private:
  bool MergeNode(const XmlNode& node, const std::wstring& folder, int depth, std::wstring* error);

  struct OwnedImage {
    std::wstring file;  // still to decode; empty once decoded or tried
    ScopedBitmap bitmap;
    SkinImage image;
  };
  std::map<std::wstring, std::wstring, std::less<>> strings_;
  // Changed under ImagesLock(): any thread may be the first to ask for an image.
  mutable std::map<std::wstring, OwnedImage, std::less<>> images_;
  std::map<std::wstring, TextStyle, std::less<>> styles_;
  std::map<std::wstring, long, std::less<>> values_;
  std::wstring version_;
  std::wstring name_;
};

// Reads a whole file; false when it cannot be opened.
bool ReadFileBytes(const std::wstring& path, std::string* bytes);

// Reads and parses a document file; false with error set otherwise.
bool LoadXmlFile(const std::wstring& path, XmlNode* root, std::wstring* error);

}  // namespace velamen::skinhost
