#pragma once
#include "MiniGames/Chase/MiniGameVozozerAderi.h"

// The driver of the letter chase "SkelvaneWorld": the chase driver over a
// world that is won with enough letters.
class MiniGameSkelvane : public MiniGameVozozerAderi {
 public:
  explicit MiniGameSkelvane(MiniGameParams const& params);

 private:
  static XBaseGameWorld* makeSkelvaneWorld(MiniGameParams const& params);
};
