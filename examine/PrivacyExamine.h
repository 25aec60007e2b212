#pragma once
// The examination of the file and browser traces (web pictures, temporary
// files, web videos, file access records, browser privacy), shared by the
// privacy check and the trace-cleaning page.

#include "examine/Examines.h"

namespace velamen {

class CPrivacyExamine : public CExamines {};

}  // namespace velamen
