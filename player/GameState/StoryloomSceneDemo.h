#pragma once
#include <cstdint>
#include <string>

#include "Base/FrameMilliseconds.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/XuiModule.h"

// Two scenes of the scene framework on one navigation slot: a touch on the
// control "Forward" goes on to the second scene, one on "Back" returns, each
// with the scenes' transition frames. The title turns it on with the scene
// folder in "Debug.SceneDemo"; a "Skin.xui" in the folder is the skin, and
// its scenes may hold draggable pictures that dock on their containers.
class StoryloomSceneDemo : public Xui::XuiModule {
 public:
  static constexpr char kFirstScene[] = "DemoMeadow.xui";
  static constexpr char kSecondScene[] = "DemoLantern.xui";
  static constexpr char kSkin[] = "Skin.xui";

  ~StoryloomSceneDemo() override;
  // Starts the framework and shows the first scene of the folder; false,
  // with the framework stopped again, when it cannot.
  bool Start(std::string const& folder);
  bool Running() const { return m_bInitialized != 0; }
  // Advances the framework by a frame of dt seconds.
  void Update(float dt);
  void Draw();

  std::int32_t ProcessInput(void const* input) override;
  std::int32_t RegisterXuiClasses() override;
  std::int32_t UnregisterXuiClasses() override;

 private:
  void Navigate(char const* pressed);

  std::string m_folder;
  XuiSceneInitData m_next = {};
  FrameMilliseconds m_frameMs;
};
