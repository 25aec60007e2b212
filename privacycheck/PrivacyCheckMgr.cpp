/*
 * Builds the privacy check's examination manager from a set of back ends. Each examination gets
 * the back ends it uses, and the examinations go to CExamineMgr in the order they are added here.
 */
#include "privacycheck/PrivacyCheckMgr.h"

#include <utility>
#include <vector>

#include "privacycheck/GuardExamine.h"
#include "clean/PrivacyExamine.h"

namespace velamen {

PrivacyCheckBackEnds SystemPrivacyCheckBackEnds() {
  // The URL-history slot is left null, which the header defines as the system's service.
  return {SystemIdleProtection(), SystemFileTraceEnvironment(), nullptr};
}

std::unique_ptr<CExamineMgr> MakePrivacyCheckMgr(PrivacyCheckBackEnds backEnds, HWND notifyWindow) {
  std::vector<std::unique_ptr<IExamine>> examinations;
  examinations.push_back(std::make_unique<CGuardExamine>(std::move(backEnds.idleProtection)));
  examinations.push_back(
      std::make_unique<CPrivacyExamine>(std::move(backEnds.fileTraces), std::move(backEnds.urlHistory)));
  return std::make_unique<CExamineMgr>(std::move(examinations), notifyWindow);
}

}  // namespace velamen
