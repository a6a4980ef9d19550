#pragma once
#include <string>

#include "BaseFramework/IScene.h"

class IGameState;
namespace Xui {
class XuiTexture;
}

// A splash screen: the texture fades in, holds and fades out over a cleared
// screen. The logo that starts the book engine does so at the end of its
// fade-in, and the loading time counts against its hold.
class LogoScene : public IScene {
 public:
  // Every construction counts; the count never goes down.
  static int sInstanceCount;

  LogoScene(const char* texturePath, IGameState* state);
  ~LogoScene() override;
  LogoScene(const LogoScene&) = delete;
  LogoScene& operator=(const LogoScene&) = delete;

  // The one logo of a start-up that loads the engine's resources.
  void SetStartsEngine(bool on) { mStartsEngine = on; }
  bool StartsEngine() const { return mStartsEngine; }

  void EnterScene(RDataStreamShell& startData) override;
  void ExitScene() override;
  int InputMsgHandler(const InputMessage& msg) override;
  int OnUpdate(float dt) override;
  int OnRender() override;
  int OnProcessTransitionIn(float dt) override;
  int OnProcessTransitionOut(float dt) override;
  int OnRenderTransitionIn() override { return OnRender(); }
  int OnRenderTransitionOut() override { return OnRender(); }

  float Alpha() const { return mAlpha; }
  float Remaining() const { return mRemaining; }
  bool HasTexture() const { return mTexture != nullptr; }
  const std::string& Path() const { return mPath; }

 private:
  void EndFadeIn();

  float mFadeIn = 1.0f;
  float mHold = 2.0f;
  float mFadeOut = 1.0f;
  float mRemaining = 1.0f;
  float mAlpha = 0.0f;
  std::string mPath;
  Xui::XuiTexture* mTexture = nullptr;
  IGameState* mState;
  bool mStartsEngine = false;
  bool mEngineStarted = false;
};
