#pragma once

#include "xml/XmlTree.h"

namespace velamen {

// Parses tree.buffer (decoded text holding only XML characters, see
// DecodeXmlText), rewriting it in place, and fills the tree's arrays. False
// when the text is not one well-formed document; the tree is then to be
// thrown away.
bool ParseXmlTree(XmlTree& tree);

}  // namespace velamen
