/*
 * Holds the fixed traits record of each of the four file-trace items and builds each item from its
 * record. The examiner pointer is passed through to CTraceExamItem unchanged. Each item class does
 * nothing beyond choosing its record.
 */
#include "clean/InternalExamItems.h"

namespace velamen {
namespace {

// Button texts: the two important items use the first, the two optional ones use the second.
constexpr wchar_t kCleanNow[] = L"立即清理";
constexpr wchar_t kChooseToClean[] = L"选择清理";

// The picture and video fixes answer E_FAIL even after a clean; the manager
// judges an item by its risk, never by this status.
const TraceItemTraits kNetPicture{
    6, 0, kLevelImportant, true, true, kTraceWebPictures,
    L"上网看图", L"IDR_ITEM_ICON_NETPIC", L"是否存在需清理的上网看图记录",
    L"[.]color=rgb(51,51,51)[/.]检查是否存在可以清理的上网看图记录",
    L"[.]color=rgb(51,51,51)[/.]存在[.]color=rgb(255,102,51)[/.] %d [.]color=rgb(51,51,51)[/.]条可清理掉的上网图片记录",
    kCleanNow, true, E_FAIL, E_FAIL};

// Unlike the picture and video records, this one carries S_OK in both final status slots.
const TraceItemTraits kTempFile{
    8, 1, kLevelImportant, true, true, kTraceTempFiles,
    L"临时文件", L"IDR_ITEM_ICON_TEMPFILE", L"是否存在需清理的系统临时文件",
    L"[.]color=rgb(51,51,51)[/.]检查是否存在可以清理的临时文件",
    L"[.]color=rgb(51,51,51)[/.]存在[.]color=rgb(255,102,51)[/.] %d [.]color=rgb(51,51,51)[/.]条可清理掉的临时文件",
    kCleanNow, true, S_OK, S_OK};

const TraceItemTraits kNetVideo{
    7, 2, kLevelOptional, false, false, kTraceWebVideos,
    L"看片记录", L"IDR_ITEM_ICON_FILM", L"是否存在需清理的上网看片记录",
    L"[.]color=rgb(51,51,51)[/.]检查是否存在可以清理的上网看片记录",
    L"[.]color=rgb(51,51,51)[/.]存在[.]color=rgb(255,102,51)[/.] %d [.]color=rgb(51,51,51)[/.]条可清理的电影记录",
    kChooseToClean, true, E_FAIL, E_FAIL};

// The only record with false before its button text, and S_OK then E_FAIL in its status slots.
const TraceItemTraits kFileAccess{
    5, 3, kLevelOptional, false, false, kTraceRecentFiles,
    L"文件访问记录", L"IDR_ITEM_ICON_NET_FILE", L"是否存在需清理的文件访问记录",
    L"[.]color=rgb(51,51,51)[/.]检查是否存在可以清理的最近访问文件记录",
    L"[.]color=rgb(51,51,51)[/.]存在[.]color=rgb(255,102,51)[/.] %d [.]color=rgb(51,51,51)[/.]条可清理掉的文件访问记录",
    kChooseToClean, false, S_OK, E_FAIL};

}  // namespace

// The examiner passed in is the examination's fileTraces_ member, which the four items share.
CNetPictureExamItem::CNetPictureExamItem(IPrivacyState* examiner) : CInternalExamItemBase(kNetPicture, examiner) {}
CTempFileExamItem::CTempFileExamItem(IPrivacyState* examiner) : CInternalExamItemBase(kTempFile, examiner) {}
CNetVideoExamItem::CNetVideoExamItem(IPrivacyState* examiner) : CInternalExamItemBase(kNetVideo, examiner) {}
CFileAccessExamItem::CFileAccessExamItem(IPrivacyState* examiner) : CInternalExamItemBase(kFileAccess, examiner) {}

}  // namespace velamen
