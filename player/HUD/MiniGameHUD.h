#pragma once
#include <cstdint>
#include <string>

#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageRender;

// The mini-game state message that the HUD's buttons send to the mini-game
// scene of layer 6: {size 20, 0x8000079, not handled, data size 4, data}
// with the state stored in *data.
void ISMessageMiniGameStateChanaged(XUIMessage* msg, int* data, int state);

namespace IStage {

// The HUD of a built-in mini-game on layer 7: its own skins, the values the
// running game hands it every frame and buttons that change the game's
// state.
class MiniGameHUD : public XuiObjectImplBase<MiniGameHUD> {
 public:
  enum eHudDataType : int {
    eHudData_TimeLeft = 1,   // float* seconds: "TimeLeft" shows "%2d"
    eHudData_TimeBar = 2,    // int*: the slider "Time"
    eHudData_Record = 3,     // char const* [2]: "YourTime", "TimeRecord"
    eHudData_Score = 4,      // int*: "Score" shows "%d"
    eHudData_GoalBar = 5,    // int*: the slider "Goal"
    eHudData_EngineBar = 6,  // int*: the slider "EngineSilder", its effect at 99
  };

  int m_nReserved = 0;
  // The engine bar's effect while it plays, -1 for none.
  int m_nEngineEffect = -1;
  std::string m_sSkin;
  std::string m_sSkin2;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(MiniGameHUD* self, XUIMessage* message);

  // A missing control, a null payload or another kind does nothing.
  void setHudData(eHudDataType type, void* data);

  std::int32_t OnInit(XUIMessage* message);
  std::int32_t OnRender(XUIMessageRender* render, int& handled);
  std::int32_t OnDestroy();
  std::int32_t OnNotifyPress(_XUIOBJ* source);
  std::int32_t OnNotifyPressRelease(_XUIOBJ* source);
};

}  // namespace IStage
