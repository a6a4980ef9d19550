#pragma once
#include <list>
#include <memory>
#include <string>

#include "MiniGames/Base/IMiniGameBase.h"
#include "MiniGames/Base/MiniGameCardTally.h"
#include "MiniGames/WhackAMole/IMoleLogic.h"
#include "MiniGames/WhackAMole/MoleEmitter.h"
#include "MiniGames/WhackAMole/MoleInfo.h"
#include "MiniGames/WhackAMole/MoleWhacker.h"
#include "MiniGames/WhackAMole/TimeEvents.h"
#include "Xui/Core/XuiRenderDelegate.h"

class ConfigFile;
class WamMiniGame321State;

// The whack-a-mole game: moles of the configured types pop up in the game
// scene, the child taps them with the hammer against the clock, and Zeb
// texts say what each phase, tap, second and milestone does.
class WhackAMole : public IMiniGameBase, public IMoleLogic {
 public:
  explicit WhackAMole(MiniGameParams const& params);
  ~WhackAMole() override;

  int enter() override;
  int exit() override;
  int isMiniGameOver() override { return 0; }
  int render(XUIMessageRender*) override { return 0; }
  int update(float seconds) override;
  int keyDown(KeyEventArgs&) override { return 0; }
  // A tap goes by the base's toPlay: in play the hammer strikes at once; in
  // the countdown it is kept and strikes as play starts, unless it skipped
  // a tutorial heard before.
  int mouseDown(MouseEventArgs& args) override;
  // The hammer strikes where the child tapped.
  void playInput(InputMessage const& message) override;
  int mouseMove(MouseEventArgs&) override { return 0; }
  int mouseUp(MouseEventArgs&) override { return 0; }
  int swichState(int id) override;
  FSMMachine* getStateMachine() override { return m_pMachine; }
  int interruptTutorial() override;
  int onTransitionStart(XUIMessageTransition*, std::int32_t&) override;

  // The score reached the goal.
  bool win() const { return m_nScore >= m_nGoalScore; }
  bool isTransEnd() const { return m_bTransitionDone; }
  // A fresh round: empty field, full time, the lowest score.
  void restart();
  void clearMoles();

  void changeScore(int delta) override;
  void changeTime(int delta) override;
  int getTime() override { return static_cast<int>(m_fTimeLeft); }
  int getScore() override { return m_nScore; }
  void freezeForAWhile(float seconds) override { m_Whacker.freezeTime = seconds; }
  MoleEmitter* getMoleEmitter() override { return &m_Emitter; }
  MoleWhacker* getMoleWhacker() override { return &m_Whacker; }
  _XUIOBJ* getMoleTypesGroupXuiObj() override { return m_hMoleTypes; }
  void getLastTapPosition(float& x, float& y) override {
    x = m_fLastTapX;
    y = m_fLastTapY;
  }
  TimeEvents* getTimeEvents() override { return &m_TimeEvents; }

  float timeLeft() const { return m_fTimeLeft; }
  bool asManyAsPossible() const { return m_bAsManyAsPossible; }
  std::list<std::unique_ptr<MoleInfo>> const& moles() const { return m_Moles; }
  int currentStateId() const;
  // Loads the game's file "Path" (inside the title) into a fresh object.
  bool loadGameFile(ConfigFile& file) const;

 private:
  std::int32_t _onMolesRender(XUIMessageRender* render, int& handled);
  std::int32_t _onWhackerRender(XUIMessageRender* render, int& handled);
  std::int32_t _onEffectRender(XUIMessageRender* render, int& handled);
  void readHud(ConfigFile& file);
  void updateHudLabels();
  void play(float dt);
  void startPacing();
  void generateMole();
  void dropMole(MoleInfo& mole);

  FSMMachine* m_pMachine = nullptr;
  WamMiniGame321State* m_pCountdown = nullptr;
  _XUIOBJ* m_hMoleTypes = nullptr;
  XuiRenderDelegate m_MolesRender;
  XuiRenderDelegate m_MoleTypesPrevRender;
  _XUIOBJ* m_hWhacker = nullptr;
  XuiRenderDelegate m_WhackerPrevRender;
  XuiRenderDelegate m_WhackerRender;
  _XUIOBJ* m_hEffects = nullptr;
  XuiRenderDelegate m_EffectsPrevRender;
  XuiRenderDelegate m_EffectsRender;
  MoleEmitter m_Emitter;
  // Highest priority first; equal priorities in the order they appeared.
  std::list<std::unique_ptr<MoleInfo>> m_Moles;
  TimeEvents m_TimeEvents;
  MoleWhacker m_Whacker;
  float m_fSecondElapsed = 0;
  int m_nFramesInSecond = 0;
  int m_nMinScore = 0;
  int m_nGoalScore = 0;
  int m_nScore = 0;
  // The score's changes, each kind apart, for the result cards.
  MiniGameCardTally m_Card;
  bool m_bShowGoal = false;
  float m_fTotalTime = 0;
  float m_fTimeLeft = 0;
  int m_nSecond = 0;
  float m_fMinGenIntervalRate = 0;
  float m_fMaxGenIntervalRate = 0;
  bool m_bAsManyAsPossible = false;
  _XUIOBJ* m_hTimeSlider = nullptr;
  _XUIOBJ* m_hScoreSlider = nullptr;
  bool m_bTutorialInterrupt = false;
  float m_fLastTapX = 0;
  float m_fLastTapY = 0;
  bool m_bTransitionDone = false;
  bool m_bConfigured = false;

  // Pacing, worked out on the first frame of play of each game from its own
  // configuration, then the frame rate and chance refreshed every second.
  bool m_bPacingReady = false;
  int m_nFrameRate = 0;
  float m_fProbability = 0;  // percent per frame
  float m_fMeanInterval = 0;
  float m_fMinInterval = 0;
  float m_fMaxInterval = 0;
  float m_fLastGenTime = 0;
  bool m_bOutroCleaned = false;
};
