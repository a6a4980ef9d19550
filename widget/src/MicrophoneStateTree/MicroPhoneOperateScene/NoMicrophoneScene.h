#pragma once
#include "YGUI/YGUIMenu.h"

class CanvasLayer;
class CanvasRender;
class MicrophoneState;

// The screen pushed over the recorder when no recording can start (no
// microphone, or no room for a new one); its "ok" ends the widget.
class NoMicrophoneScene : public YGUIMenu {
 public:
  static constexpr const char* kHorizontalPage = "menu_paint_save.xml";

  explicit NoMicrophoneScene(MicrophoneState* state);
  ~NoMicrophoneScene() override;

  void NotifyEventYGUI(ENotifyEventType type, void* first, void* second) override;
  void EnterScene() override;
  void ExitScene() override;
  void Update(float dt) override;
  void Render() override;

  MicrophoneState* GetState() const { return mMicrophoneState; }

 private:
  MicrophoneState* mMicrophoneState;
  CanvasLayer* mCanvasMenuLayerRef = nullptr;
  CanvasRender* mCanvasRenderRef = nullptr;
};
