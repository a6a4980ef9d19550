#pragma once
#include <string>

#include "MiniGames/CatchObject/Item/CatchObjectNormal.h"

// A letter crate of the conveyor game: it rolls in from the belt's start,
// shows its letter in the crate's visual, takes the belt's trigger boxes only
// once it is fully on the belt, and drops when a "Fall" box says so. Its
// judge box is the letter control's.
class CrateloftLetter : public CatchObjectNormal {
 public:
  int OnCreate() override;
  int OnInit(XUIMessageInit* init, std::int32_t& handled) override;
  int FirstRun() override;
  int GetJudgeAAWH(Vec3& origin, Vec3& size) override;
  int AutoChangeCheck() override;
  int DoAction(int code) override;

  // The visual of the letter the crate carries.
  std::string mLetterVisual;
  // Set by the scene once the crate's left edge has passed the belt's
  // complete-appear line.
  int mFullyOnBelt = 0;

 private:
  // The first control inside the crate's visual, null when there is none.
  _XUIOBJ* LetterControl() const;
};
