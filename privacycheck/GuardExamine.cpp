/*
 * An examination holding the single idle-protection item, which takes ownership of the given
 * protection.
 */
#include "privacycheck/GuardExamine.h"

#include <utility>

#include "privacycheck/IdleGuardExamItem.h"

namespace velamen {

CGuardExamine::CGuardExamine(std::unique_ptr<IIdleProtection> idleProtection) {
  AddItem(std::make_unique<CIdleGuardExamItem>(std::move(idleProtection)));
}

}  // namespace velamen
