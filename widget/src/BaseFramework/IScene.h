#pragma once

// A scene of a game state's stack; every hook does nothing by default.
class IScene {
 public:
  virtual ~IScene() = default;
  virtual void EnterScene() {}
  virtual void SuspendScene() {}
  virtual void ResumeScene() {}
  virtual void ExitScene() {}
  virtual void Update(float dt) { (void)dt; }
  virtual void Render() {}
  // Non-zero once the scene's entry transition is over.
  virtual int ProcessTransition() { return 1; }
};
