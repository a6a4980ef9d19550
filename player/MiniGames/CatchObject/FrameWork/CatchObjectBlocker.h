#pragma once
#include <cstdint>
#include <vector>

#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageMouse;

// An invisible control ("ISCatchObjectBlocker") that takes touches and
// passes them to its targets: the touch down at once, the held position once
// per frame (in whole pixels) and the touch up.
class CatchObjectBlocker : public XuiObjectImplBase<CatchObjectBlocker> {
 public:
  static std::int32_t DispatchMessage(CatchObjectBlocker* self, XUIMessage* message);

  void clearAll() { mTargets.clear(); }
  // Kept in order; a target added twice gets everything twice.
  void addTargetObject(_XUIOBJ* target) { mTargets.push_back(target); }

  std::vector<_XUIOBJ*> mTargets;
  float mHeldX = -1;
  float mHeldY = -1;

 private:
  bool Holding() const { return !(mHeldX == -1 && mHeldY == -1); }
  void Forward(std::uint32_t id, XUIMessageMouse* mouse) const;
};
