#pragma once
#include "GE2D/GameObjects/XTrigger.h"

// A fixed area that sends nothing: when its watched entity touches it, in
// any layer, it takes the player as its bound object, once.
class XBindEventTrigger : public TypeInfoSupport<XBindEventTrigger, XTrigger, Tag_Concrete_Class,
                                                 DefaultObjectCreater<XBindEventTrigger>, 0> {
 public:
  int initialize(const XInitialParams* params) override;
  void testTrigger() override;
};
