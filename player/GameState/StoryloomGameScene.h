#pragma once
#include "BaseFramework/IScene.h"
#include "GameState/StoryloomSceneDemo.h"

// The book's main scene: the title's background colour ("Root.BackgroundColor",
// three floats 0..1) under the book engine's frame, drawing and input; when
// the title names a folder in "Debug.SceneDemo", the scene demo instead of
// the engine.
class StoryloomGameScene : public IScene {
 public:
  void EnterScene(RDataStreamShell& startData) override;
  void ExitScene() override;
  int InputMsgHandler(const InputMessage& msg) override;
  int OnUpdate(float dt) override;
  int OnRender() override;

 private:
  float mColour[3] = {0.0f, 0.0f, 0.0f};
  StoryloomSceneDemo mDemo;
};
