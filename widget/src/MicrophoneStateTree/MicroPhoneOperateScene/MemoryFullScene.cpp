/*
 * Shows the storage-full page with its spoken cue and waits for a touch on "back". EnterScene
 * loads the page through YGUIMenu and then creates a canvas layer and a render; Render draws the
 * page into the layer and the layer through the render. ExitScene gives both back, and their null
 * pointers make Render do nothing outside that span. The widget is ended through MicManager's
 * SetGameFinished, both for "back" and when no page loads.
 */
#include "MicrophoneStateTree/MicroPhoneOperateScene/MemoryFullScene.h"

#include <cstdio>

#include "Canvas/CanvasLayer.h"
#include "Canvas/CanvasRender.h"
#include "MicManager.h"
#include "Sound/AudioDevice.h"
#include "YGUI/YGUIControl.h"
#include "YGUI/YGUIGrid.h"
#include "YGUI/YGUIMessage.h"

MemoryFullScene::MemoryFullScene(GameState* state) : YGUIMenu(state, kHorizontalPage, kVerticalPage) {}

MemoryFullScene::~MemoryFullScene() = default;

void MemoryFullScene::EnterScene() {
  YGUIMenu::EnterScene();
  MicManager& manager = MicManager::sInstance();
  mCanvasMenuLayerRef = manager.CreateCanvasLayer(eCanvasLayerRGBA, 0, 0, 480, 272);
  mCanvasRenderRef = manager.CreateCanvasRender();
  if (AudioDevice* audio = AudioDevice::sInstancePtr()) audio->playSoundCue(kMessageCue, 0);
  // Without its page the screen could never be left.
  if (mCurrentPage == nullptr) {
    std::puts("[MemoryFullScene] no page could be loaded; the widget ends");
    manager.SetGameFinished(1);
  }
}

void MemoryFullScene::Update(float dt) { YGUIMenu::Update(dt); }

void MemoryFullScene::NotifyEventYGUI(ENotifyEventType type, void* first, void* second) {
  // The page's entry animation has to finish first.
  if (mCurrentPage == nullptr || !mCurrentPage->IsAnimeFinished()) return;
  // The message is tested before either cast: first must be an input message and second, the
  // touched control, must not be null, because both arrive as untyped pointers.
  if (type != ENET_Message || !IsInputMessage(first) || second == nullptr) return;
  const YGUIMessage* message = static_cast<const YGUIMessage*>(first);
  if (message->mCategory != 0 || message->mKind != YGUIMessage::eKindTouchDown) return;
  if (static_cast<YGUIControl*>(second)->mName == "back") MicManager::sInstance().SetGameFinished(1);
}

int MemoryFullScene::SwitchDirection(EOrientationStatus orientation) {
  const int changed = YGUIMenu::SwitchDirection(orientation);
  // Set after the base call, so the flag lands on the page that is current once the turn is done.
  if (mCurrentPage) mCurrentPage->mRefresh = 1;
  return changed;
}

void MemoryFullScene::ExitScene() {
  MicManager& manager = MicManager::sInstance();
  manager.DestroyCanvasLayer(eCanvasLayerRGBA);
  manager.DestroyCanvasRender();
  // The manager has destroyed what these point to, and Render takes null as the sign to draw
  // nothing.
  mCanvasMenuLayerRef = nullptr;
  mCanvasRenderRef = nullptr;
  YGUIMenu::ExitScene();
}

void MemoryFullScene::Render() {
  if (mCanvasMenuLayerRef == nullptr || mCanvasRenderRef == nullptr) return;
  mCanvasMenuLayerRef->Clear();
  RenderYGUI(*mCanvasMenuLayerRef);
  mCanvasRenderRef->PreDraw();
  mCanvasRenderRef->DrawLayer(mCanvasMenuLayerRef, 1.0f);
  mCanvasRenderRef->PostDraw();
}
