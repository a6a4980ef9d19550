/*
 * Lets a Skelvane runner collect the letter: updateNormal finds the toucher, rewards it and starts
 * the flight, during which updateFlyIntoBackpack only counts time until the letter is made
 * invalid. mRewarded guards the reward and mState the flight, so a touch that lasts several frames
 * pays once.
 */
#include "MiniGames/Chase/PomberlyLetter.h"

#include "MiniGames/Chase/ChaseContact.h"
#include "MiniGames/Chase/Skelvane.h"

template TypeInfo TypeInfoSupport<PomberlyLetter, PickAbleItem, Tag_Concrete_Class,
                                  DefaultObjectCreater<PomberlyLetter>, 0>::mTypeInfo;

namespace {

const unsigned kPickAction = 1;

}  // namespace

int PomberlyLetter::initialize(const XInitialParams* params) {
  mInert = !XEntity::initialize(params);
  if (mInert) ChaseContact::traceMissingSprite("PomberlyLetter", params);
  return 1;
}

void PomberlyLetter::render() {
  if (!mInert) XEntity::render();
}

void PomberlyLetter::updateNormal(float dt) {
  if (mInert) return;
  XEntity::update(dt);
  Skelvane* runner = ChaseContact::toucher<Skelvane>(*this);
  if (!runner || mState == eFlyIntoBackpack) return;
  if (!mRewarded) {
    runner->pickLetter();
    runner->setInvincible(true);
    runner->setSpeedUp(true);
    mRewarded = true;
  }
  mModel.startAnimation(kPickAction, 0, 0);
  startFlyIntoBackpack();
}

void PomberlyLetter::startFlyIntoBackpack() {
  // A second start would set the flight time back and keep the letter in the world longer.
  if (mState == eFlyIntoBackpack) return;
  mState = eFlyIntoBackpack;
  mModel.startAnimation(kPickAction, 1, 0);
  mFlightTime = mModel.getActionTime(kPickAction);
}

void PomberlyLetter::updateFlyIntoBackpack(float dt) {
  mFlightTime += dt;
  if (mFlightTime >= mFlightDuration) setValid(false);
}
