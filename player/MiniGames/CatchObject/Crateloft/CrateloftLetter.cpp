/*
 * Places a letter crate at a randomly varied height, brings it in from the left and gives it a
 * varied speed when it falls. OnInit sets the start position and belt speed, and FirstRun then
 * needs the letter's visual in place to measure the crate and shift it. Position and hot point are
 * moved together, because the judge box is built from the hot point.
 */
#include "MiniGames/CatchObject/Crateloft/CrateloftLetter.h"

#include <cmath>

#include "Base/Math/float/tMath.h"
#include "IStage/Core/ISUIMessages.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/XuiElementFunctions.h"

namespace {

CrateloftLetterParam const& Letter() { return CatchObjectParamReader::Get().mLetter; }

// A uniform whole number from -d to d; a negative delta counts as 0, the
// draw being defined only for a range that holds its centre.
int Spread(float delta) {
  // The fraction is cut before drawing: 2.9 gives whole numbers from -2 to 2, and 0.9 gives 0.
  int const d = static_cast<int>(std::trunc(delta));
  return d > 0 ? tMath::iRandom() % (2 * d + 1) - d : 0;
}

}  // namespace

int CrateloftLetter::OnCreate() {
  mFullyOnBelt = 0;
  return CatchObjectNormal::OnCreate();
}

int CrateloftLetter::OnInit(XUIMessageInit* init, std::int32_t& handled) {
  CatchObjectNormal::OnInit(init, handled);
  // The height varies around the start: at 100 with a delta of 5 it runs from 100 - 2 + 0 = 98 to
  // 100 - 2 + 5 = 103. A negative delta counts as 0.
  int const delta = Letter().mStartPosYDelta > 0 ? Letter().mStartPosYDelta : 0;
  int const r = delta != 0 ? tMath::iRandom() % (delta + 1) : 0;
  float const x = static_cast<float>(Letter().mStartPosX);
  float const y = static_cast<float>(Letter().mStartPosY - delta / 2 + r);
  mHotPoint.x = x;
  mHotPoint.y = y;
  float const p[3] = {x, y, 0};
  XuiElementSetPosition(mObject, p);
  IStage::ISSendShowState(mObject, 1);
  mSpeed = Vec3(Letter().mSpeed.x, Letter().mSpeed.y, 0);
  mSpeedExRate = CatchObjectParamReader::Get().mNormalSpeedEx;
  return 0;
}

_XUIOBJ* CrateloftLetter::LetterControl() const {
  _XUIOBJ* visual = Visual();
  return visual ? Xui::XuiFindChildAll(visual, nullptr, Xui::XuiControl::s_hClass) : nullptr;
}

// The letter's visual is set before measuring, since its width is the distance shifted. A crate 80
// wide starting at x = 0 moves to -80, so its right edge begins at the start point.
int CrateloftLetter::FirstRun() {
  if (_XUIOBJ* letter = LetterControl()) Xui::XuiControlSetVisual(letter, mLetterVisual.c_str());
  CatchObjectNormal::FirstRun();
  Vec3 origin, size;
  GetJudgeAAWH(origin, size);
  float p[3] = {0, 0, 0};
  XuiElementGetPosition(mObject, p);
  p[0] -= size.x;
  XuiElementSetPosition(mObject, p);
  mHotPoint.x -= size.x;
  return 0;
}

// Without a letter visual, origin and size are left untouched and the result is still 0, so
// callers must initialise both.
int CrateloftLetter::GetJudgeAAWH(Vec3& origin, Vec3& size) {
  _XUIOBJ* letter = LetterControl();
  _XUIOBJ* visual = nullptr;
  if (!letter || XuiControlGetVisual(letter, &visual) < 0 || !visual) return 0;
  origin.x = mHotPoint.x;
  origin.y = mHotPoint.y;
  Vec3 const bounds = ScaledBounds(visual);
  size.x = bounds.x;
  size.y = bounds.y;
  return 0;
}

int CrateloftLetter::AutoChangeCheck() { return mFullyOnBelt ? CatchObjectNormal::AutoChangeCheck() : 0; }

// A repeated fall is ignored, so the speed is not drawn again midway. The two draws are separate
// statements because C++ does not fix the order in which arguments are evaluated.
int CrateloftLetter::DoAction(int code) {
  if (code != eAction_Fall) return CatchObjectNormal::DoAction(code);
  if (mState == eAction_Fall) return 0;
  mState = eAction_Fall;
  PlayRange("Normal", "EndNormal");
  // x is drawn before y.
  int const rx = Spread(Letter().mSpeedFallDelta.x);
  int const ry = Spread(Letter().mSpeedFallDelta.y);
  mSpeed = Vec3(Letter().mSpeedFall.x + static_cast<float>(rx), Letter().mSpeedFall.y + static_cast<float>(ry), 0);
  return 0;
}
