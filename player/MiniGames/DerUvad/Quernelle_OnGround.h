#pragma once
#include "MiniGames/Chase/Skelvane_OnGround.h"

class Quernelle;

// Quernelle on the road: runs and changes lanes as Skelvane does, and any
// racing obstacle its probe meets bumps it, from whichever side, unless it
// is invincible.
class Quernelle_OnGround : public Skelvane_OnGround {
 public:
  explicit Quernelle_OnGround(Quernelle* owner);

 protected:
  void probed(bool met, const XCollisionData& contact) override;

 private:
  Quernelle* mpRacer;
};
