/*
 * Builds the browser-privacy item from its fixed traits and a history examiner made from the given
 * history source.
 */
#include "clean/NetPrivacyExamItem.h"

#include <utility>

namespace velamen {
namespace {

const TraceItemTraits kNetPrivacy{
    9, 4, kLevelOptional, false, false, kTraceBrowserHistory,
    L"IE上网隐私", L"IDR_ITEM_ICON_NET_RPIVACY", L"是否存在需清理的上网隐私",
    L"[.]color=rgb(51,51,51)[/.]检查是否存在可以清理的上网隐私",
    L"[.]color=rgb(51,51,51)[/.]存在[.]color=rgb(255,102,51)[/.] %d [.]color=rgb(51,51,51)[/.]条可清理掉的上网隐私Cookie",
    L"选择清理", false, S_OK, S_OK};

}  // namespace

// The base receives only the address of historyExam_, which is constructed afterwards from the
// moved history.
CNetPrivacyExamItem::CNetPrivacyExamItem(std::unique_ptr<IUrlHistory> history)
    : CDllExamItemBase(kNetPrivacy, &historyExam_), historyExam_(std::move(history)) {}

}  // namespace velamen
