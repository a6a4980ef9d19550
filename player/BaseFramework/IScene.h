#pragma once

class RDataStreamShell;
struct InputMessage;

// One scene of a game state's stack. The defaults make a scene that does
// nothing, never asks to leave and finishes its transitions at once.
class IScene {
 public:
  virtual ~IScene() = default;
  virtual void EnterScene(RDataStreamShell& startData) { (void)startData; }
  virtual void SuspendScene() {}
  virtual void ResumeScene() {}
  virtual void ExitScene() {}
  virtual void CleanScene() {}
  virtual int InputMsgHandler(const InputMessage& msg) {
    (void)msg;
    return 0;
  }
  // 0 asks to leave.
  virtual int OnUpdate(float dt) {
    (void)dt;
    return 1;
  }
  // Non-zero: the scene drew the frame.
  virtual int OnRender() { return 1; }
  // Non-zero: the transition is finished.
  virtual int OnProcessTransitionIn(float dt) {
    (void)dt;
    return 1;
  }
  virtual int OnProcessTransitionOut(float dt) {
    (void)dt;
    return 1;
  }
  virtual int OnRenderTransitionIn() { return 1; }
  virtual int OnRenderTransitionOut() { return 1; }
};
