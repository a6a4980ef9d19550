#pragma once
#include "Base/InputMessage.h"

// The one rule of the child's input over a game's phases, for every game:
// in play (and in a cut scene, which the round runs on under) input acts at
// once; a touch put down or a key pressed while the game cannot act yet
// (its tutorial card, its countdown) is kept, the last one, and acted on as
// play starts, and so is a finger still held then, as a touch put down where
// it rests; before the game and on its cards the round gets nothing.
class MiniGameKeptInput {
 public:
  enum Phase { eNotPlaying = 0, eWaiting = 1, ePlaying = 2 };

  // True when the input is to act now; in the waiting phase a touch put
  // down or a key pressed is kept instead.
  bool Take(InputMessage const& message, Phase phase);
  // As play starts: the input kept for it, else a finger still held; false
  // when the child did neither. What is kept is used once.
  bool AtPlayStart(InputMessage& out);
  // What is kept goes, unheard (a tap that skipped the tutorial has done
  // its part).
  void Forget() { mKept = false; }

 private:
  bool mKept = false;
  InputMessage mInput{};
};
