/*
 * Helpers that turn layout text into element trees and find elements in them by id.
 */
#pragma once
// Builds element trees from layout text for the tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingSink.h"
#include "common/ComPtr.h"
#include "suite/skinhost/Element.h"
#include "suite/skinhost/Layout.h"
#include "suite/skinhost/LayoutBuilder.h"
#include "suite/skinhost/XmlReader.h"

namespace velamen::skinhost::test {

// A parse failure fails the test, but building still runs. Null outputs go to locals, and Attach
// takes the builder's reference.
inline ComPtr<Element> BuildFromText(const wchar_t* xml, LayoutRoot* info = nullptr, std::wstring* error = nullptr) {
  const XmlParseResult parsed = ParseXml(xml);
  EXPECT_TRUE(parsed.ok);
  LayoutRoot ignored;
  std::wstring message;
  return ComPtr<Element>::Attach(BuildLayout(parsed.root, 0, 0, info ? info : &ignored, error ? error : &message));
}

// Returns null when FindById fails; the caller does not own the result.
inline Element* Find(Element& top, LONG id) {
  ComPtr<ISkinElement> found;
  if (FAILED(top.FindById(id, found.Put()))) return nullptr;
  return Element::From(found.Get());  // the tree keeps it alive
}

}  // namespace velamen::skinhost::test
