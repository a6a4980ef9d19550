#pragma once
#include <cstdint>
#include <string>

#include "Base/InputMessage.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISEngineMessages.h"
#include "MiniGames/Base/MiniGameKeptInput.h"

struct _XUIOBJ;
struct XUIMessageRender;
struct XUIMessageDragDrop;
struct XUIMessageInput;
struct XUIMessageMouse;
struct XUIMessagePress;
struct XUIMessageTransition;
struct XUINotify;
class FSMMachine;
class XBaseGameWorld;

// What the host scene hands a game with a key: the message it got and the
// key code taken from it.
struct KeyEventArgs {
  XUIMessageInput* mMessage;
  std::uint32_t mKeyCode;
};

// What the host scene hands a game with a touch: the message it got and the
// position taken from it.
struct MouseEventArgs {
  XUIMessageMouse* mMessage;
  float x;
  float y;
};

// The base of every built-in mini-game: it keeps a copy of the run's
// parameters (as the launch read them), its owner (the host scene's outer handle) and, once the game
// has built one, its state machine, which the game creates and frees. The
// host scene calls the operations; the defaults do nothing, answer 0 and
// leave the handled flags as the host set them.
class IMiniGameBase {
 public:
  // A game made is a round begun (MiniGameRound) until its countdown begins one.
  explicit IMiniGameBase(MiniGameParams const& params, void* owner = nullptr);
  virtual ~IMiniGameBase() = default;
  IMiniGameBase(IMiniGameBase const&) = delete;
  IMiniGameBase& operator=(IMiniGameBase const&) = delete;

  virtual int enter() = 0;
  virtual int exit() = 0;
  // Non-zero when the game wants the host to leave the mini-game.
  virtual int isMiniGameOver() = 0;
  virtual int pause() { return 0; }
  virtual int resume() { return 0; }
  virtual int ispause() { return 0; }
  virtual int halt() { return 0; }
  virtual int render(XUIMessageRender* render) = 0;
  virtual int update(float seconds) = 0;
  virtual int keyDown(KeyEventArgs&) { return 0; }
  // A touch during the tutorial skips it once this slot's tutorial was seen.
  virtual int mouseDown(MouseEventArgs&);
  virtual int mouseMove(MouseEventArgs&) { return 0; }
  virtual int mouseUp(MouseEventArgs&) { return 0; }
  // The game world of a world game; the other games have none.
  virtual XBaseGameWorld* getWorld() { return nullptr; }
  virtual XBaseGameWorld* createNewWorld() { return nullptr; }
  // The machine's switch to the state of that id (1 done, 0 unknown id); 0
  // without a machine.
  virtual int swichState(int id);
  virtual FSMMachine* getStateMachine() { return m_pStateMachine; }
  virtual int interruptTutorial() { return 0; }
  virtual int onDragDrop(XUIMessageDragDrop*, std::int32_t&) { return 0; }
  virtual int onNotifyPress(XUINotify*, std::int32_t&) { return 0; }
  virtual int onNotifyPressRelease(XUINotify*, std::int32_t&) { return 0; }
  virtual int onPress(XUIMessagePress*, std::int32_t&) { return 0; }
  virtual int onStagePageChanged(IStage::ISStagePageChanged*, std::int32_t&) { return 0; }
  virtual int onSoundStateChanged(IStage::ISSoundStateChanged*, std::int32_t&) { return 0; }
  virtual int onTransitionStart(XUIMessageTransition*, std::int32_t&) { return 0; }
  virtual int onTransitionEnd(XUIMessageTransition*, std::int32_t&) { return 0; }
  virtual int onTimelineStart(_XUIOBJ*, std::int32_t&) { return 0; }
  virtual int onTimelineEnd(_XUIOBJ*, std::int32_t&) { return 0; }
  virtual int onNotifyTimelineStateChanged(XUINotify*, std::int32_t&) { return 0; }

  MiniGameParams const& Params() const { return m_Params; }
  void* Owner() const { return m_pOwner; }

  // Play starts (from the countdown, not back from a cut scene): the input
  // kept for it acts (playInput), or else a finger still held, as a touch
  // put down where it rests.
  void startPlay();
  // What the child did in play, acted on: a world game's world gets it; a
  // game without a world acts on it itself.
  virtual void playInput(InputMessage const& message);

 protected:
  // A world game's node current in the configuration for a span of reads
  // (its making, its start, a restart): its settings are keys below it.
  ConfigFile::PathScope nodeCurrent() const { return ConfigFile::PathScope(gConfigFile, m_Params.node); }
  // The id of the machine's current state (the game's own machine, when it
  // keeps one), -1 without a machine or before its first update.
  int stateId() const;
  // A world game's frame: the world drawn with blending over the 480 x 272
  // screen, y growing downward or (yUp) upward; the projection and the
  // model view are left as they were.
  static void renderWorld(XBaseGameWorld* world, bool yUp);
  // The child's input for the round, by the one rule of MiniGameKeptInput
  // over the standard states: in play, or in a cut scene (the round runs on
  // under it), it acts at once (playInput); a touch put down or a key
  // pressed during the tutorial card or the countdown is kept, the last
  // one, for the start of play, so that no tap the child made goes unheard;
  // on a card, or before the game starts, the round gets nothing.
  void toPlay(InputMessage const& message);
  // The input kept for the start of play goes unheard.
  void forgetKeptInput() { m_KeptInput.Forget(); }

  // A world game's world, its map and level released first; null after.
  template <class World>
  static void releaseWorld(World*& world) {
    if (!world) return;
    world->releaseMap();
    world->releaseLevel();
    delete world;
    world = nullptr;
  }

  MiniGameParams m_Params;
  void* m_pOwner;
  // Built by the games that run the standard states (as a rule in enter)
  // and freed by them (as a rule in exit).
  FSMMachine* m_pStateMachine = nullptr;

 private:
  MiniGameKeptInput m_KeptInput;
};

// The tutorial-seen word of the running mini-game's slot in the title save
// file, chosen by the last digit of the mini-game's id; null for an id
// without a slot digit or when no mini-game runs.
int* MiniGameTutorialSeenWord();
