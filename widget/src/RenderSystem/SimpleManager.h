#pragma once
#include "RenderSystem/Manager.h"

// The widget's registry with unsigned ids; its destructor gives every item
// back.
class SimpleManager : public Manager<unsigned int> {
 public:
  SimpleManager() = default;
  ~SimpleManager() override;
};
