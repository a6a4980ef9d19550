#pragma once
#include <string>

#include "MiniGames/Base/IMiniGameBase.h"

// The driver of the chase game "VozozerAderi": it owns the world and the
// standard states, hands the world input as the base's toPlay does (in play
// and cut scenes at once, kept from the tutorial and countdown for the start
// of play) and sets up the screen for the world's drawing. "SaveRecord" "true" runs the
// world that is won only by a new best time.
class MiniGameVozozerAderi : public IMiniGameBase {
 public:
  explicit MiniGameVozozerAderi(MiniGameParams const& params);
  ~MiniGameVozozerAderi() override;

  int enter() override;
  int exit() override;
  int isMiniGameOver() override;
  int pause() override;
  int resume() override;
  int ispause() override;
  int halt() override { return 0; }
  int render(XUIMessageRender* render) override;
  int update(float seconds) override;
  int keyDown(KeyEventArgs& args) override;
  int mouseDown(MouseEventArgs& args) override;
  int mouseMove(MouseEventArgs& args) override;
  int mouseUp(MouseEventArgs& args) override;
  XBaseGameWorld* getWorld() override { return m_pWorld; }
  XBaseGameWorld* createNewWorld() override;

  // A touch's b word: x in the low 16 bits, y in the high, each truncated.
  static InputMessage::Point touchPoint(float x, float y);

 protected:
  typedef XBaseGameWorld* (*WorldMaker)(MiniGameParams const& params);
  MiniGameVozozerAderi(MiniGameParams const& params, WorldMaker maker);
  // The standard states in the order they are added, the tutorial first;
  // the cut-scene state only when asked. Constructing the tutorial state
  // loads the level into the world.
  void buildMachine(bool withCutScene);

 private:
  static XBaseGameWorld* makeChaseWorld(MiniGameParams const& params);
  void forward(std::uint32_t type, std::uint32_t a, std::uint32_t b);

  WorldMaker m_pMakeWorld;
  XBaseGameWorld* m_pWorld = nullptr;
  // Why its node's values cannot be run, told when it is made; it then
  // leaves as a refused game does, at its first update.
  std::string m_sRefusal;
  bool m_bLeft = false;
};
