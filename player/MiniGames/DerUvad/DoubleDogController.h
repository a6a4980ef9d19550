#pragma once
#include "GE2D/Controller/ScriptController.h"
#include "Morvanta/Zuli/ZuliTypes.h"

class DoubleDog;

// The dog's steering, without action scripts: the raw tilt against the dog's
// own thresholds, overridden by the pad's directions.
class DoubleDogController : public ScriptController {
 public:
  static constexpr int kGoLeft = 0x1;
  static constexpr int kGoUp = 0x10;
  static constexpr int kGoRight = 0x100;
  static constexpr int kGoDown = 0x1000;

  explicit DoubleDogController(DoubleDog* owner);
  ~DoubleDogController() override;

  bool update(float dt) override;

 private:
  DoubleDog* mpDog;
  Morvanta::Zuli::tAccelerometerData mSample{};
};
