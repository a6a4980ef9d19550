/*
 * Fixes the type tag at construction; the template path starts empty.
 */
#pragma once
#include <string>

#include "MediaCenter/MicroMod.h"

// Card templates.
class MicroModCutOut : public MicroMod {
 public:
  MicroModCutOut() : MicroMod(eMMT_CutOut) {}

  std::string mTemplatePath;
};
