/*
 * Moves in the file-trace environment, then adds the five items in display order.
 */
#include "clean/PrivacyExamine.h"

#include <utility>

#include "clean/InternalExamItems.h"
#include "clean/NetPrivacyExamItem.h"

namespace velamen {

CPrivacyExamine::CPrivacyExamine(FileTraceEnvironment fileTraces, std::unique_ptr<IUrlHistory> history)
    : fileTraces_(std::move(fileTraces)) {
  // fileTraces_ is already constructed when the body runs. The four file-trace items share its
  // address, and the browser item takes only the history source.
  AddItem(std::make_unique<CNetPictureExamItem>(&fileTraces_));
  AddItem(std::make_unique<CTempFileExamItem>(&fileTraces_));
  AddItem(std::make_unique<CNetVideoExamItem>(&fileTraces_));
  AddItem(std::make_unique<CFileAccessExamItem>(&fileTraces_));
  AddItem(std::make_unique<CNetPrivacyExamItem>(std::move(history)));
}

}  // namespace velamen
