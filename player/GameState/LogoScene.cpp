/*
 * Shows a splash logo using one countdown, mRemaining, which each phase reloads for the next:
 * fade-in, hold, fade-out. The transition methods return 1 when their phase is over, while
 * OnUpdate returns 1 as long as the hold lasts. Without a texture the phases end at once, but the
 * engine start still runs.
 */
#include "GameState/LogoScene.h"

#include "Base/InputMessage.h"
#include "Base/ScreenSize.h"
#include "Base/sys.h"
#include "BaseFramework/IGameState.h"
#include "GameState/StoryloomGameState.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/RH.h"
#include "Xui/XuiRender.h"
#include "Xui/XuiTexture.h"

int LogoScene::sInstanceCount = 0;

namespace {
// The logo is fitted into the device's screen whatever the window.
constexpr float kLogoBoxWidth = 480.0f;
constexpr float kLogoBoxHeight = 272.0f;
}  // namespace

LogoScene::LogoScene(const char* texturePath, IGameState* state)
    : mPath(texturePath ? texturePath : ""), mState(state) {
  ++sInstanceCount;
  if (Xui::XuiLoadTexture(nullptr, mPath.c_str(), &mTexture, 0) < 0) mTexture = nullptr;
}

LogoScene::~LogoScene() { Xui::XuiReleaseTexture(mTexture); }

void LogoScene::EnterScene(RDataStreamShell&) {}

void LogoScene::ExitScene() {}

void LogoScene::EndFadeIn() {
  mAlpha = 1.0f;
  mRemaining = mHold;
  if (!mStartsEngine || mEngineStarted) return;
  mEngineStarted = true;
  // Loading that takes 1.5 s leaves 0.5 s of a 2 s hold; 3 s leaves -1, and the next OnUpdate ends
  // the hold.
  const float before = sys::getTime();
  StoryloomGameState::StartBookEngine();
  mRemaining -= sys::getTime() - before;
}

int LogoScene::OnProcessTransitionIn(float dt) {
  if (!mTexture) {
    EndFadeIn();
    return 1;
  }
  mAlpha = 1.0f - mRemaining / mFadeIn;
  mRemaining -= dt;
  if (mRemaining > 0.0f) return 0;
  EndFadeIn();
  return 1;
}

int LogoScene::OnUpdate(float dt) {
  if (!mTexture) return 0;
  mRemaining -= dt;
  if (mRemaining < 0.0f) {
    // Loads the countdown that OnProcessTransitionOut divides by mFadeOut, so the fade starts at
    // full alpha.
    mRemaining = mFadeOut;
    return 0;
  }
  return 1;
}

int LogoScene::InputMsgHandler(const InputMessage& msg) {
  if (msg.type == InputMessage::eTouchHit || msg.type == InputMessage::eKeyDown) {
    // The fade time is loaded only if the state accepts the pop; otherwise the hold runs on.
    if (mState && mState->PopScene(this, nullptr)) mRemaining = mFadeOut;
  }
  return 1;
}

int LogoScene::OnProcessTransitionOut(float dt) {
  if (!mTexture) {
    mAlpha = 0.0f;
    return 1;
  }
  mAlpha = mRemaining / mFadeOut;
  mRemaining -= dt;
  if (mRemaining > 0.0f) return 0;
  mAlpha = 0.0f;
  return 1;
}

int LogoScene::OnRender() {
  RH_ClearScreen();
  if (!mTexture) return 1;
  RH_Set2DMode(0, 0, GScreenWidth, GScreenHeight);
  GLPort::tglPushMulAlpha(mAlpha);
  Xui::XuiDrawTexture(kLogoBoxWidth, kLogoBoxHeight, mTexture, Xui::kXuiSizeFitCentred, 0);
  GLPort::tglPopAlpha();
  return 1;
}
