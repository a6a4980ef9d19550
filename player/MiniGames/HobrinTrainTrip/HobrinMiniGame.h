#pragma once
#include <string>

#include "MiniGames/Base/IMiniGameBase.h"

class HobrinMiniGameWorld;

// The driver of the train game "HobrinTrainTrip": it owns the world and a
// machine of its own (countdown 3, ride 4, outro 5, exit 8, restart 7, cut
// scene 9), takes the HUD's engine button (state 9) as an engine press in
// every state, hands the world touches as the base's toPlay does (in the
// ride at once, kept from the tutorial and countdown for the ride's start)
// and lets a tap skip a tutorial heard before. Pause and keys do nothing.
class HobrinMiniGame : public IMiniGameBase {
 public:
  explicit HobrinMiniGame(MiniGameParams const& params, void* host = nullptr);
  ~HobrinMiniGame() override;

  int enter() override;
  int exit() override;
  int isMiniGameOver() override;
  int render(XUIMessageRender* render) override;
  int update(float seconds) override;
  int mouseDown(MouseEventArgs& args) override;
  XBaseGameWorld* getWorld() override;
  XBaseGameWorld* createNewWorld() override;
  int swichState(int id) override;
  FSMMachine* getStateMachine() override { return m_pStateMachine; }

  HobrinMiniGameWorld* getTrainWorld() const { return m_pWorld; }
  using IMiniGameBase::stateId;
  // Refuses the ride once, traced; it leaves once its scene is current.
  void refuse(std::string const& why);
  bool isRefused() const { return m_bRefused; }

 private:
  // The start the level and settings cannot give: no train, or a finish
  // line the train would pass at once.
  void checkStart();
  // A refused ride leaves once the game's scene is layer 6's current one:
  // leaving before would keep the scene standing over the book.
  bool sceneIsCurrent() const;
  // Out of the game: through the exit state when the HUD is open, straight
  // back to the book when it is not.
  void leave();

  HobrinMiniGameWorld* m_pWorld = nullptr;
  bool m_bStartChecked = false;
  bool m_bRefused = false;
  bool m_bLeft = false;
};
