#pragma once
#include <string>

#include "MiniGames/Chase/MiniGameVozozerAderi.h"

// The driver of the racing game "DerUvad": the chase driver without a cut
// scene, whose world hears every touch in every state. "SaveRecord" "true"
// runs the race that is won only by a new best time. A race that cannot run
// (no time, no length, no racer, a level or map that does not load) is
// traced at its start, gives the accelerometer back and leaves the game on
// its first frame.
class DerUvad : public MiniGameVozozerAderi {
 public:
  explicit DerUvad(MiniGameParams const& params);

  int enter() override;
  int update(float seconds) override;
  int mouseDown(MouseEventArgs& args) override;
  int mouseMove(MouseEventArgs& args) override;
  int mouseUp(MouseEventArgs& args) override;

  // Why the race was refused; empty while it runs.
  const std::string& getRefusal() const { return mRefusal; }

 protected:
  DerUvad(MiniGameParams const& params, WorldMaker maker);

 private:
  static XBaseGameWorld* makeRaceWorld(MiniGameParams const& params);
  // The reason the configuration keys give, empty when they let it run.
  std::string keyRefusal();
  // The reason the loaded level gives.
  std::string levelRefusal();
  void refuse(const std::string& why);
  void forwardTouch(InputMessage::Type type, float x, float y);

  std::string mRefusal;
  bool mLeft = false;
};
