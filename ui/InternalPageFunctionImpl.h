#pragma once
// The page-class template: destruction of the concrete page and the
// create-once rule of its content.

#include "ui/FunctionBase.h"

namespace velamen {

template <typename Page>
class CInternalPageFunctionImpl : public CFunctionBase {
 public:
  using CFunctionBase::CFunctionBase;

  void Destroy() override { delete static_cast<Page*>(this); }

  int Create(ISkinRoot* uiRoot, ISkinElement* pageRoot, void* reserved) override {
    if (!IsCreated()) CreateContent(uiRoot, pageRoot, reserved);
    return 1;
  }
};

}  // namespace velamen
