#pragma once
#include "BaseFramework/IScene.h"
#include "GameState/StoryloomSceneDemo.h"

// The book's main scene. Until the book engine runs in it, it shows the
// title's background colour ("Root.BackgroundColor", three floats 0..1) and,
// when the title names a folder in "Debug.SceneDemo", the scene demo over it.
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
