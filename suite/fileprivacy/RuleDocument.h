#pragma once
// The rule document entry 101 hands out: the JSON object {"r": [...]} with
// the keys of FilePrivacyContract.h, its strings in the thread's ANSI code
// page (as the program reads them), as Base64 text.

#include <string>

#include "suite/fileprivacy/RuleBook.h"

namespace velamen::fileprivacy {

std::wstring EncodeRuleDocument(const RuleBook& book);

}  // namespace velamen::fileprivacy
