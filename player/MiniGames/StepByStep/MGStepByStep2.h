#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "Base/FrameMilliseconds.h"
#include "MessageService/RDataStreamShell.h"
#include "MessageService/WDataStreamShell.h"
#include "MiniGames/Base/IMiniGameBase.h"

// The cake-decorating game: the child stacks up to three tiers, pours one of
// eight creams on the top tier, tops it with up to three of five decorations,
// undoes step by step or clears, and finishes with OK. It runs in the host
// scene's own scene file and finds its elements there by id.
class MGStepByStep2 : public IMiniGameBase {
 public:
  static constexpr int kCupCount = 8;
  static constexpr int kSoundPackage = 2;
  // The spoken rule, said with the tutorial card.
  static constexpr int kDecorateCount = 5;
  static constexpr int kMaxCakes = 3;
  static constexpr int kMaxDecorates = 3;
  static constexpr int kSlotsPerCake = 6;
  static constexpr std::int32_t kCommandCream = 3;
  static constexpr int kCommandPayloadSize = 32;
  // Drop-mask bits: what may be dropped now.
  static constexpr std::int32_t kDropCake = 1;
  static constexpr std::int32_t kDropCup = 2;
  static constexpr std::int32_t kDropDecorate = 4;

  // The cup index a cream command carries.
  typedef std::int32_t CreamType;

  // The cake under construction and the history Undo works on. The entries
  // after the newest tier entry belong to the top tier.
  struct OpInfo {
    enum Kind : std::int32_t { eCake = 1, eCream = 2, eDecorate = 3 };
    struct OpType {
      std::int32_t kind;
      std::int32_t value;
      bool operator==(OpType const& o) const { return kind == o.kind && value == o.value; }
    };
    // The top tier's decorations, oldest first.
    std::deque<std::int32_t> mDecorates;
    std::vector<OpType> mHistory;
    std::int32_t mCurrentCream = -1;
    std::int32_t mCakeCount = 0;
    std::int32_t mIdleTime = 0;
    // Set when the game enters; the presentation calls go to it.
    MGStepByStep2* mpOwner = nullptr;
  };

  // A deferred command: the cream waits for its cup's pour animation.
  struct Command {
    unsigned char mPayload[kCommandPayloadSize] = {};
    std::int32_t mReserved = 0;
    std::int32_t mType = 0;
  };

  struct UIElements {
    _XUIOBJ* cups[kCupCount] = {};
    _XUIOBJ* decorates[kDecorateCount] = {};
    _XUIOBJ* cakes[kMaxCakes] = {};
    _XUIOBJ* creams[kMaxCakes] = {};
    _XUIOBJ* decorateSlots[kMaxCakes][kSlotsPerCake] = {};
    _XUIOBJ* decorateGroups[kMaxCakes] = {};
    _XUIOBJ* cakeItem = nullptr;
    _XUIOBJ* undo = nullptr;
    _XUIOBJ* clear = nullptr;
    _XUIOBJ* ok = nullptr;
    _XUIOBJ* pourAnim = nullptr;
    _XUIOBJ* vfxGroup = nullptr;
    _XUIOBJ* tableVfxGroup = nullptr;
    _XUIOBJ* sharedVfx = nullptr;
  };

  MGStepByStep2(MiniGameParams const& params, void* scene);
  ~MGStepByStep2() override;

  int enter() override;
  int exit() override;
  int isMiniGameOver() override { return 0; }
  int render(XUIMessageRender*) override { return 0; }
  int update(float seconds) override;
  int mouseDown(MouseEventArgs&) override { return 0; }
  int mouseMove(MouseEventArgs&) override { return 0; }
  int mouseUp(MouseEventArgs&) override { return 0; }
  int swichState(int id) override;
  FSMMachine* getStateMachine() override { return m_pMachine; }
  // The touch seen during the countdown, cleared by the call.
  int interruptTutorial() override;
  // A touch kept from the tutorial card or the countdown (or a finger still
  // held) reaches the scene as play starts: put down where it was, and let
  // go unless the finger still rests there.
  void playInput(InputMessage const& message) override;
  // The tap that skipped a tutorial heard before has done its part.
  void tutorialSkipped() { forgetKeptInput(); }
  int onDragDrop(XUIMessageDragDrop* drop, std::int32_t& handled) override;
  int onNotifyPress(XUINotify* notify, std::int32_t& handled) override;
  int onNotifyPressRelease(XUINotify* notify, std::int32_t& handled) override;
  int onTimelineEnd(_XUIOBJ* obj, std::int32_t& handled) override;
  int onNotifyTimelineStateChanged(XUINotify* notify, std::int32_t& handled) override;

  // The command queue. Queuing masks input until the queue is empty again.
  WDataStreamShell addCommand(std::int32_t type);
  RDataStreamShell readCommand(std::int32_t& type) const;
  void removeCommand();
  bool commandInQueue() const { return !m_Commands.empty(); }
  // Runs and removes the oldest command (the pour animation has played).
  void executeCommand();

  // Presentation: keeps the scene in step with the cake model.
  void enableInput(bool enable);
  void updateUI();
  void anim_cake(bool show);
  void anim_cream(bool show);
  void anim_decorate(std::deque<std::int32_t> const& before, std::deque<std::int32_t> const& after);
  void anim_clear();
  void anim_flush_cream();
  void play_cake_vsf();
  void add_vfx(char const* visual, char const* frame, _XUIOBJ* anchor, int layer);
  // True when the cup's pour animation started.
  bool move_cream(int cup);
  void move_cake(int) {}
  bool hasCakeBase() const { return m_OpInfo.mCakeCount > 0; }

  OpInfo& cake() { return m_OpInfo; }
  OpInfo const& cake() const { return m_OpInfo; }
  UIElements const& elements() const { return m_UI; }
  _XUIOBJ* scene() const { return m_pScene; }
  std::int32_t dropMask() const { return m_nDropMask; }
  void setDropMask(std::int32_t mask) { m_nDropMask = mask; }
  bool finished() const { return m_nFinished == 1; }

  // The game music's sound instance, -1 when none.
  static std::int32_t musicId;

 private:
  void findElements();
  _XUIOBJ* makeElement(char const* className, _XUIOBJ* parent, float width, float height);
  int stateId() const;

  FSMMachine* m_pMachine = nullptr;
  _XUIOBJ* m_pScene = nullptr;
  _XUIOBJ* m_pInputMask = nullptr;
  UIElements m_UI;
  std::int32_t m_nDropMask = -1;
  float m_DefaultVfxPos[2] = {0.0f, 0.0f};
  OpInfo m_OpInfo;
  FrameMilliseconds m_IdleMs;
  std::deque<Command> m_Commands;
  bool m_bTutorialInterrupt = false;
  bool m_bOutroShown = false;  // the result card is up and waits for a touch
  std::int32_t m_nFinished = 0;
};

// The cake model's rules. Each changes the model only when its conditions
// hold and then tells the owner (when there is one) what to show.
bool MC_AddCake(MGStepByStep2::OpInfo& info);
// Removes the entry matching entry from the history, walking from the newest:
// the index-th such entry (index counted over entries of kind counted, or all
// entries for -1), or the first one met for index -1. Unless entry is a tier,
// the walk stops at the newest tier entry.
bool MC_RemoveLastOP(MGStepByStep2::OpInfo& info, MGStepByStep2::OpInfo::OpType entry, int index, int counted);
// The cream of cup on the top tier (again: only the effect replays).
void MC_AddCream(MGStepByStep2::OpInfo& info, int cup);
void MC_AddDecorate(MGStepByStep2::OpInfo& info, int decorate);
void MC_Undo(MGStepByStep2::OpInfo& info);
void MC_Clear(MGStepByStep2::OpInfo& info);
// A cue of the game's sound package.
void MC_PlaySFX(char const* name);
