#pragma once
#include "YGUI/YGUIMenu.h"

class CanvasLayer;
class CanvasRender;
class GameState;

// The screen shown instead of the recorder when the storage is too full for
// a recording: a page and a spoken message; its "back" ends the widget.
class MemoryFullScene : public YGUIMenu {
 public:
  static constexpr const char* kHorizontalPage = "menu_pop_up_gall_full_hori.xml";
  static constexpr const char* kVerticalPage = "menu_pop_up_gall_full_vert.xml";
  static constexpr const char* kMessageCue = "h_ZQ_OopsYrOtOfMmryVstYrGllryT_3";

  explicit MemoryFullScene(GameState* state);
  ~MemoryFullScene() override;

  void NotifyEventYGUI(ENotifyEventType type, void* first, void* second) override;
  void EnterScene() override;
  void ExitScene() override;
  void Update(float dt) override;
  void Render() override;
  int SwitchDirection(EOrientationStatus orientation) override;
  // Its message is seen and heard before "back" can leave it.
  bool KeepsEarlyPress() const override { return false; }

  GameState* GetState() const { return mOwner; }

 private:
  CanvasLayer* mCanvasMenuLayerRef = nullptr;
  CanvasRender* mCanvasRenderRef = nullptr;
};
