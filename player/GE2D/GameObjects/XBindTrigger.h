#pragma once
#include "GE2D/GameObjects/XTrigger.h"

// A trigger whose area moves with its bound entity. Bound to the entity it
// watches, it is inside from its first test on.
class XBindTrigger
    : public TypeInfoSupport<XBindTrigger, XTrigger, Tag_Concrete_Class, DefaultObjectCreater<XBindTrigger>, 0> {
 public:
  void updateAAbb() override;
  void testTrigger() override;
};
