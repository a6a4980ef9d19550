/*
 * Connects a mini-game to its on-screen controls in both directions. Values come in through
 * setHudData, which looks a control up by id on each call and writes text or a slider position
 * into it. Buttons go out through DispatchMessage: the press only plays a sound, and the release
 * sends the game a new state. On init the scene loads up to two skins under one generated prefix,
 * and on destroy it frees them. The only state kept between calls is the two skin paths and the id
 * of the engine bar's effect.
 */
#include "HUD/MiniGameHUD.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/ISUIMessages.h"
#include "IStage/Core/IStageApiAnim.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Elements/ISElementSupport.h"
#include "IStage/ISSnd.h"
#include "Xui/Class/XuiLabel.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Class/XuiSlider.h"
#include "Xui/Core/XuiRenderDelegate.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTrace.h"
#include "Xui/XuiElementFunctions.h"

// The message keeps the pointer `data`, not the number, so the caller's int has to live until the
// send has returned.
void ISMessageMiniGameStateChanaged(XUIMessage* msg, int* data, int state) {
  XuiMessage(msg, IStage::XM_MINI_GAME_STATE_CHANGED);
  msg->cbData = IStage::kISMessageMiniGameStateSize;
  msg->pvData = data;
  *data = state;
}

namespace IStage {

namespace {

ISClassRegistration const kClass(MiniGameHUD::BuiltInClass("MiniGameHUD", "XuiScene"));
constexpr int kEngineBarFull = 99;

// The buttons and the mini-game states their releases send.
struct StateButton {
  char const* mId;
  int mState;
};
// ExitGame and Confirm both send state 6. The ids must match the skin's control ids exactly, as
// SourceIs compares whole strings.
constexpr StateButton kStateButtons[] = {
    {"StartGame", 4}, {"ExitGame", 6}, {"Confirm", 6}, {"Retry", 7}, {"Continue", 8}, {"Engine", 9},
};

bool SourceIs(_XUIOBJ* source, char const* id) {
  char const* name = nullptr;
  return source && XuiElementGetId(source, &name) >= 0 && name && std::strcmp(name, id) == 0;
}

void PlayCue(char const* cue) { ISSnd_PlaySequence(cue, 0, -1, 0, 0, nullptr, 0); }

void ShowText(_XUIOBJ* label, char const* text) {
  ISSendControlText(label, text);
  ISSendShowState(label, 1);
}

// Whether the effect of that id still plays: a full bar restarts its effect
// every frame only once the one before has ended, so they never pile up.
bool EffectLive(int id) {
  const ISDynamicVisualSceneOps& bank = GApiElementOps.dynamicVisualScene;
  return id > 0 && bank.FindHandleFrom && bank.FindHandleFrom(id);
}

// Joins without adding a separator, so the base has to end in one: "hud\" and "a\b.xur" give
// "hud/a/b.xur". A null base counts as empty.
std::string SkinPath(char const* base, char const* file) {
  std::string path = std::string(base ? base : "") + file;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace

std::int32_t MiniGameHUD::OnCreate() {
  XuiRenderDelegate const d = XuiRenderDelegate::Bind<MiniGameHUD, &MiniGameHUD::OnRender>(this);
  XuiSetRenderDelegate(m_hObj, &d);
  return XUI_S_OK;
}

std::int32_t MiniGameHUD::OnRender(XUIMessageRender*, int&) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  return XUI_S_OK;
}

// A scene opened without init data gets no skin and still succeeds. A first skin that fails to
// load ends the init at once with XUI_E_FAIL; the second is tried only after that, and its own
// status becomes the result.
std::int32_t MiniGameHUD::OnInit(XUIMessage* message) {
  XUIMessageInit const* init = static_cast<XUIMessageInit const*>(message->pvData);
  XuiSceneInitData const* data = init ? static_cast<XuiSceneInitData const*>(init->pvInitData) : nullptr;
  if (!data) return XUI_S_OK;
  std::string const prefix = Xui::XuiGenAutoVisualPrefix();
  std::int32_t status = XUI_S_OK;
  char const* skin = data->szPassThrough[0];
  char const* skin2 = data->szPassThrough[1];
  if (skin && *skin) {
    m_sSkin = SkinPath(data->szBasePath, skin);
    if (XuiLoadVisualFromText(m_sSkin.c_str(), prefix.c_str()) < 0) return XUI_E_FAIL;
    XUIMessage set;
    XUIMessageGetSetVisualPrefix payload;
    // The payload is built from prefix.c_str(), so `prefix` has to stay alive and unchanged until
    // the send below is over.
    XuiMessageVisualPrefix(&set, &payload, XM_SET_VISUAL_PREFIX, prefix.c_str());
    XuiSendMessage(XuiGetOuter(m_hObj), &set);
  }
  if (skin2 && *skin2) {
    m_sSkin2 = SkinPath(data->szBasePath, skin2);
    // The second skin gets its own prefix, the generated one with "skin2" appended, which keeps
    // its visuals apart from those of the first.
    status = XuiLoadVisualFromText(m_sSkin2.c_str(), (prefix + "skin2").c_str());
    if (status < 0) Xui::XuiTrace("[MiniGameHUD] XuiLoadVisualFromText failed : %s\n", m_sSkin2.c_str());
  }
  return status;
}

std::int32_t MiniGameHUD::OnDestroy() {
  if (!m_sSkin.empty()) ISFreeSceneSkins(m_hObj, true);
  return XUI_S_OK;
}

// The type alone decides how `data` is read, so the caller must pass the pointer kind listed
// beside the enum: a float for the time left, two strings for the record, an int for the rest.
void MiniGameHUD::setHudData(eHudDataType type, void* data) {
  if (!data) return;
  _XUICLASS* label = Xui::XuiLabel::s_hClass;
  _XUICLASS* slider = Xui::XuiSlider::s_hClass;
  switch (type) {
    case eHudData_TimeLeft: {
      _XUIOBJ* time = Xui::XuiFindChild(m_hObj, "TimeLeft", label);
      if (!time) return;
      char text[16];
      // The cast drops the fraction, so 9.8 seconds shows as " 9", padded to two places. Any int
      // with its sign fits the 16 bytes.
      std::snprintf(text, sizeof text, "%2d", static_cast<int>(*static_cast<float const*>(data)));
      ISSendControlText(time, text);
      return;
    }
    case eHudData_TimeBar:
      if (_XUIOBJ* bar = Xui::XuiFindChild(m_hObj, "Time", slider)) XuiSliderSetValue(bar, *static_cast<int*>(data));
      return;
    // The two labels are filled in order, and a missing "YourTime" ends the case before
    // "TimeRecord" is looked up.
    case eHudData_Record: {
      char const* const* texts = static_cast<char const* const*>(data);
      _XUIOBJ* yours = Xui::XuiFindChildAll(m_hObj, "YourTime", label);
      if (!yours) return;
      ShowText(yours, texts[0]);
      _XUIOBJ* record = Xui::XuiFindChildAll(m_hObj, "TimeRecord", label);
      if (!record) return;
      ShowText(record, texts[1]);
      return;
    }
    case eHudData_Score: {
      _XUIOBJ* score = Xui::XuiFindChild(m_hObj, "Score", label);
      if (!score) return;
      char text[16];
      std::snprintf(text, sizeof text, "%d", *static_cast<int*>(data));
      ISSendControlText(score, text);
      return;
    }
    case eHudData_GoalBar:
      if (_XUIOBJ* bar = Xui::XuiFindChildAll(m_hObj, "Goal", slider)) XuiSliderSetValue(bar, *static_cast<int*>(data));
      return;
    case eHudData_EngineBar: {
      _XUIOBJ* bar = Xui::XuiFindChildAll(m_hObj, "EngineSilder", slider);
      if (!bar) return;
      int const value = *static_cast<int*>(data);
      XuiSliderSetValue(bar, value);
      // At 98 nothing starts; at 99 the effect does, and its id is stored so that the next frame's
      // call finds it alive and leaves it alone.
      if (value >= kEngineBarFull && !EffectLive(m_nEngineEffect))
        m_nEngineEffect = ISAnim_PlaySFX(0, 0, "Red MaskOver", "SliderSFX", "EndSliderSFX", bar);
      return;
    }
    default:
      return;
  }
}

// Only sounds are started here; the state goes out on release. Exit and retry silence every
// running sequence first, while continue and confirm play over what is sounding.
std::int32_t MiniGameHUD::OnNotifyPress(_XUIOBJ* source) {
  if (SourceIs(source, "ExitGame")) {
    ISSnd_StopAllSequencer();
    PlayCue("UI_HUD_Icon_RedX_RedX");
  } else if (SourceIs(source, "Retry")) {
    ISSnd_StopAllSequencer();
    PlayCue("UI_HUD_Icon_RepeatButton_RepeatButton");
  } else if (SourceIs(source, "Continue")) {
    PlayCue("UI_HUD_Icon_StorySpreadSelect_StorySpreadSelect");
  } else if (SourceIs(source, "Confirm")) {
    PlayCue("UI_HUD_Icon_Confirm_Green");
  }
  return XUI_S_OK;
}

// Without a scene on the mini-game layer there is no receiver, and the release is dropped. At most
// one table row matches, so one release sends at most one state.
std::int32_t MiniGameHUD::OnNotifyPressRelease(_XUIOBJ* source) {
  _XUIOBJ* game = ISCore_CurrentScene(IStage::eLayer_MiniGame);
  if (!game) return XUI_S_OK;
  for (StateButton const& button : kStateButtons) {
    if (!SourceIs(source, button.mId)) continue;
    XUIMessage message;
    int state = 0;
    ISMessageMiniGameStateChanaged(&message, &state, button.mState);
    XuiSendMessage(XuiGetOuter(game), &message);
    break;
  }
  return XUI_S_OK;
}

std::int32_t MiniGameHUD::DispatchMessage(MiniGameHUD* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_INIT:
      return self->OnInit(message);
    case XM_DESTROY:
      return self->OnDestroy();
    case XM_WANT_FOCUS:
      // Answers that the HUD does not want the focus, and marks the message handled so that the
      // answer stands.
      if (message->pvData) static_cast<XUIMessageEnableState*>(message->pvData)->bEnabled = 0;
      message->bHandled = 1;
      return XUI_S_OK;
    case XM_NOTIFY: {
      XUINotify const* notify = XuiNotifyOf(message);
      if (!notify) return XUI_S_OK;
      if (notify->dwNotify == XUI_NOTIFY_PRESS) return self->OnNotifyPress(notify->hObjSource);
      if (notify->dwNotify == XUI_NOTIFY_PRESS_RELEASE) return self->OnNotifyPressRelease(notify->hObjSource);
      return XUI_S_OK;
    }
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
