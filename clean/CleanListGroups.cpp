#include "clean/CleanListGroups.h"

#include "examine/ExamineItem.h"

namespace velamen {
namespace {

constexpr wchar_t kSafeTitle[] = L"安全的项目";
constexpr wchar_t kRecommendedTitle[] = L"建议一键修复的隐私风险";
constexpr wchar_t kOptionalTitle[] = L"可选择清理的隐私痕迹";

}  // namespace

std::optional<ScanGroupPlace> CleanListPlaceOf(const IExamineItem& item) {
  if (item.GetRisk() == 0) {
    if (!item.HasResult()) return std::nullopt;
    return ScanGroupPlace{kSafeGroupId, kSafeTitle, false, false};
  }
  switch (item.GetLevel()) {
    case kLevelOptional:
      return ScanGroupPlace{kOptionalGroupId, kOptionalTitle, true, true};
    case kLevelImportant:
      return ScanGroupPlace{kRecommendedGroupId, kRecommendedTitle, true, true};
    default:
      return std::nullopt;
  }
}

}  // namespace velamen
