/*
 * Renders a ProtectionSummary as the fixed-order, pipe-separated key:value line described in the
 * header.
 */
#include "privacycheck/StateSummary.h"

namespace velamen {

std::wstring FormatStateSummary(const ProtectionSummary& summary) {
  // With no intrusion part, all three raw states print as 0. For example, tracing 1 alone gives
  // tracing:1|pw:0|filep:0|hack:0|cam:0|net:0.
  const IntrusionStates intrusion = summary.intrusion.value_or(IntrusionStates{});
  return L"tracing:" + std::to_wstring(summary.tracing) + L"|pw:" + std::to_wstring(summary.pw) + L"|filep:" +
         std::to_wstring(summary.filep) + L"|hack:" + std::to_wstring(intrusion.hack) + L"|cam:" +
         std::to_wstring(intrusion.cam) + L"|net:" + std::to_wstring(intrusion.net);
}

}  // namespace velamen
