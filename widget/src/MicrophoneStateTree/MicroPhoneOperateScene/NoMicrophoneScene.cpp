/*
 * Shows a page over the recorder and ends the widget when its "ok" is touched. EnterScene asks
 * MicManager for the canvas layer and render before it loads the page, and Render draws the page
 * through them. This scene does not release them on exit, since the scene below goes on using
 * them. When no page loads, the widget is ended at once through SetGameFinished.
 */
#include "MicrophoneStateTree/MicroPhoneOperateScene/NoMicrophoneScene.h"

#include <cstdio>

#include "Base/WbAssert.h"
#include "Canvas/CanvasLayer.h"
#include "Canvas/CanvasRender.h"
#include "MicManager.h"
#include "MicrophoneStateTree/MicrophoneState.h"
#include "YGUI/YGUIControl.h"
#include "YGUI/YGUIMessage.h"

NoMicrophoneScene::NoMicrophoneScene(MicrophoneState* state)
    : YGUIMenu(state, kHorizontalPage, ""), mMicrophoneState(state) {}

NoMicrophoneScene::~NoMicrophoneScene() = default;

void NoMicrophoneScene::EnterScene() {
  std::puts("NoMicrophoneScene::EnterScene()");
  MicManager& manager = MicManager::sInstance();
  manager.setStepLoadFrequency(0);
  mCanvasMenuLayerRef = manager.CreateCanvasLayer(eCanvasLayerRGBA, 0, 0, 480, 272);
  mCanvasRenderRef = manager.CreateCanvasRender();
  WB_ASSERT(mCanvasMenuLayerRef);
  WB_ASSERT(mCanvasRenderRef);
  YGUIMenu::EnterScene();
  // Without its page the screen could never be left.
  if (mCurrentPage == nullptr) {
    std::puts("[NoMicrophoneScene] no page could be loaded; the widget ends");
    manager.SetGameFinished(1);
  }
  std::puts("NoMicrophoneScene::EnterScene() end");
}

void NoMicrophoneScene::Update(float dt) { YGUIMenu::Update(dt); }

void NoMicrophoneScene::NotifyEventYGUI(ENotifyEventType type, void* first, void* second) {
  // Both pointers are untyped, so the message kind and the presence of a control are settled
  // before the casts below.
  if (type != ENET_Message || !IsInputMessage(first) || second == nullptr) return;
  const YGUIMessage* message = static_cast<const YGUIMessage*>(first);
  if (message->mCategory != 0 || message->mKind != YGUIMessage::eKindTouchDown) return;
  if (static_cast<YGUIControl*>(second)->mName == "ok") MicManager::sInstance().SetGameFinished(1);
}

// The layer and render stay: the record-voice scene below releases them.
void NoMicrophoneScene::ExitScene() { YGUIMenu::ExitScene(); }

void NoMicrophoneScene::Render() {
  // Either pointer may still be null before EnterScene has run, and then nothing is drawn.
  if (mCanvasMenuLayerRef == nullptr || mCanvasRenderRef == nullptr) return;
  mCanvasMenuLayerRef->Clear();
  RenderYGUI(*mCanvasMenuLayerRef);
  mCanvasRenderRef->PreDraw();
  mCanvasRenderRef->DrawLayer(mCanvasMenuLayerRef, 1.0f);
  mCanvasRenderRef->PostDraw();
}
