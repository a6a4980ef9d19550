#pragma once
#include "BaseFramework/IScene.h"

// The book's main scene. Until the book engine runs in it, it shows the
// title's background colour ("Root.BackgroundColor", three floats 0..1).
class StoryloomGameScene : public IScene {
 public:
  void EnterScene(RDataStreamShell& startData) override;
  int OnRender() override;

 private:
  float mColour[3] = {0.0f, 0.0f, 0.0f};
};
