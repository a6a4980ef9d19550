#pragma once
#include <string>
#include <vector>

#include "MiniGames/WhackAMole/WamDefine.h"
#include "MiniGames/WhackAMole/ZebCommand.h"

class ConfigFile;

// The texts that run at fixed moments of a game: at whole seconds of play,
// at a missed tap, at its milestones, and after a delay a command set.
class TimeEvents {
 public:
  struct TimeCommand {
    MoleCommand command;
    bool executed = false;
  };
  struct DelayAction {
    MoleCommand command;
    float time = 0;  // seconds left
  };
  // Later seconds than this are refused: the list holds one entry per second.
  static constexpr int kMaxSecond = 3600;

  MoleCommand missEvent, gameEnter, gameStart, gameOver, win, lose;
  std::vector<TimeCommand> events;
  std::vector<DelayAction> delayActions;
  EvalFunc eval = nullptr;

  TimeEvents() = default;
  ~TimeEvents();
  TimeEvents(TimeEvents const&) = delete;
  TimeEvents& operator=(TimeEvents const&) = delete;

  // Reads the properties of "HUD.TimeEvents".
  bool config(ConfigFile& file);
  bool hasCommandAt(int second) const;
  void evalCommandAt(int second);
  void evalMissEvent();
  void evalCommandAtGameEnter();
  void evalCommandAtGameStart();
  void evalCommandAtGameOver();
  void evalCommandAtWin();
  void evalCommandAtLose();
  void update(wam_real dt);
  void addDelayAction(float seconds, std::string const& text);
  void clearDelayAction();
  void restart();
  // Stops the sound of "play_music".
  static void stopMusic();

 private:
  void run(MoleCommand const& text);
};
