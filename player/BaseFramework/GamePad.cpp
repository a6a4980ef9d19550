/*
 * Works out which keys went down or up by comparing the raw mask with the last one taken.
 */
#include "BaseFramework/GamePad.h"

GamePad::GamePad() = default;

void GamePad::update() {
  mPrevious = mCurrent;
  mPrevPressed = mPressed;
  mPressed = mRaw & ~mCurrent;
  mReleased = mCurrent & ~mRaw;
  mCurrent = mRaw;
}

// The raw mask stays, so a key still held counts as pressed again at the next update.
void GamePad::reset() { mCurrent = mPressed = mReleased = mPrevious = mPrevPressed = 0; }
