#pragma once
#include <cstdint>
#include <string>

#include "IStage/Core/ISEngineMessages.h"

struct _XUIOBJ;
struct XUIMessageRender;
struct XUIMessageDragDrop;
struct XUIMessagePress;
struct XUIMessageTransition;
struct XUINotify;
class FSMMachine;

// What the host scene hands a game with a key.
struct KeyEventArgs {
  std::uint32_t mMessage;
  std::uint32_t mKeyCode;
};

// What the host scene hands a game with a touch; x and y as the touch message
// gave them.
struct MouseEventArgs {
  std::uint32_t mMessage;
  float x;
  float y;
};

// The base of every built-in mini-game: it keeps a copy of the run's
// parameters and its owner (the host scene's outer handle). The host scene
// calls the operations; every one without a body of its own does nothing,
// and the handled flags stay as the host set them.
class IMiniGameBase {
 public:
  IMiniGameBase(NameValuePairList const& params, void* owner) : m_Params(params), m_pOwner(owner) {}
  virtual ~IMiniGameBase() = default;
  IMiniGameBase(IMiniGameBase const&) = delete;
  IMiniGameBase& operator=(IMiniGameBase const&) = delete;

  virtual void enter() = 0;
  virtual void exit() = 0;
  virtual bool isMiniGameOver() = 0;
  virtual void pause() {}
  virtual void resume() {}
  virtual bool ispause() { return false; }
  virtual void halt() {}
  virtual void render(XUIMessageRender* render) = 0;
  virtual void update(float seconds) = 0;
  virtual void keyDown(KeyEventArgs const&) {}
  virtual void mouseDown(MouseEventArgs const&) {}
  virtual void mouseMove(MouseEventArgs const&) {}
  virtual void mouseUp(MouseEventArgs const&) {}
  // The game world of a world game; the other games have none.
  virtual void* getWorld() { return nullptr; }
  virtual void* createNewWorld() { return nullptr; }
  virtual void swichState(int) {}
  virtual FSMMachine* getStateMachine() { return m_pStateMachine; }
  virtual void interruptTutorial() {}
  virtual void onDragDrop(XUIMessageDragDrop*, std::int32_t&) {}
  virtual void onNotifyPress(XUINotify*, std::int32_t&) {}
  virtual void onNotifyPressRelease(XUINotify*, std::int32_t&) {}
  virtual void onPress(XUIMessagePress*, std::int32_t&) {}
  virtual void onStagePageChanged(IStage::ISStagePageChanged*, std::int32_t&) {}
  virtual void onSoundStateChanged(IStage::ISSoundStateChanged*, std::int32_t&) {}
  virtual void onTransitionStart(XUIMessageTransition*, std::int32_t&) {}
  virtual void onTransitionEnd(XUIMessageTransition*, std::int32_t&) {}
  virtual void onTimelineStart(_XUIOBJ*, std::int32_t&) {}
  virtual void onTimelineEnd(_XUIOBJ*, std::int32_t&) {}
  virtual void onNotifyTimelineStateChanged(XUINotify*, std::int32_t&) {}

  // Copies the parameter of that name into out. A missing one is traced
  // "it != params.end()" and answers false with out untouched.
  static bool getParam(NameValuePairList const& params, std::string const& name, std::string& out);

  NameValuePairList const& Params() const { return m_Params; }
  void* Owner() const { return m_pOwner; }

 protected:
  NameValuePairList m_Params;
  void* m_pOwner;
  // The standard state machine comes with the games that run one.
  FSMMachine* m_pStateMachine = nullptr;
};
