/*
 * Plays, stops and queries touch animations, and creates short effects at a point on the page. An
 * action string is sorted by its first character into a command, a visual switch or a plain frame
 * name. The element classes are reached through GApiElementOps, and each call checks the function
 * pointers it needs first. The right and wrong answer effects all end in ISAnim_PlaySFX, whose id
 * is what ISAnim_StopSFX takes.
 */
#include "IStage/Core/IStageApiAnim.h"

#include <cctype>
#include <cstring>
#include <string>

#include "BaseFramework/InputManager.h"
#include "IStage/Core/IStageApiElements.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

using IStage::GApiElementOps;

namespace {

// Requires the three pointers used here to be filled, so callers may call them without a test of
// their own.
bool isTouchAnimation(_XUIOBJ* obj) {
  const IStage::ISTouchAnimationOps& row = GApiElementOps.touchAnimation;
  return IStage::ISApiIsInstance(obj, row.szClass, row.PlayAnimation && row.Idle && row.GetPlayMode);
}

void setEnabled(_XUIOBJ* obj, int enabled) {
  XUIMessage message;
  XUIMessageEnableState state;
  XuiMessageEnableState(&message, &state, XM_SET_ENABLE_STATE, enabled);
  XuiSendMessage(XuiGetOuter(obj), &message);
}

// The word after "[" up to "]" or the end, lower-cased.
void runCommand(_XUIOBJ* obj, char const* command) {
  // The cast to unsigned char is needed because tolower is undefined for negative char values
  // other than EOF.
  std::string word;
  for (char const* c = command; *c && *c != ']'; ++c)
    word += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  if (word == "enable")
    setEnabled(obj, 1);
  else if (word == "disable")
    setEnabled(obj, 0);
  else if (word == "show")
    XuiElementSetShow(obj, 1);
  else if (word == "hide")
    XuiElementSetShow(obj, 0);
}

}  // namespace

int ISAnim_Play(_XUIOBJ* obj, char const* action, char const* end) {
  if (!action || !isTouchAnimation(obj)) return 0;
  if (action[0] == '[') {
    runCommand(obj, action + 1);
    return 1;
  }
  if (action[0] == '<') {
    // "<Cat>Run" sets the visual "Cat" and then plays "Run". The visual goes first because the
    // frame is looked up in it. Without a ">" the whole string, "<" included, is taken as a frame
    // name below.
    if (char const* close = std::strchr(action + 1, '>')) {
      const std::string visual(action + 1, close);
      Xui::XuiControlSetVisual(obj, visual.c_str());
      return GApiElementOps.touchAnimation.PlayAnimation(obj, close + 1, end);
    }
  }
  return GApiElementOps.touchAnimation.PlayAnimation(obj, action, end);
}

int ISAnim_Stop(_XUIOBJ* obj) {
  if (!isTouchAnimation(obj)) return 0;
  GApiElementOps.touchAnimation.Idle(obj);
  return 1;
}

int ISAnim_IsPlaying(_XUIOBJ* obj) {
  return isTouchAnimation(obj) && GApiElementOps.touchAnimation.GetPlayMode(obj) != 0 ? 1 : 0;
}

int ISAnim_PlaySFX(float x, float y, char const* visual, char const* start, char const* end, _XUIOBJ* parent) {
  const IStage::ISDynamicVisualSceneOps& scene = GApiElementOps.dynamicVisualScene;
  if (!scene.CreateSFX || !scene.FindHandleFrom) return 0;
  const int id = scene.CreateSFX(visual, parent);
  // When no handle is found for the id, nothing is placed or played, but the id is still returned.
  if (_XUIOBJ* effect = scene.FindHandleFrom(id)) {
    const float position[3] = {x, y, 0.0f};
    XuiElementSetPosition(effect, position);
    XuiControlPlayVisualRange(effect, start, start, end);
  }
  return id;
}

int ISAnim_StopSFX(int id) {
  const IStage::ISDynamicVisualSceneOps& scene = GApiElementOps.dynamicVisualScene;
  return scene.DestroySFX ? scene.DestroySFX(id) : 0;
}

int ISAnim_PlayRightSFX(float x, float y, _XUIOBJ* parent) {
  return ISAnim_PlaySFX(x, y, "Press_Right", "Play", "EndPlay", parent);
}

int ISAnim_PlayWrongSFX(float x, float y, _XUIOBJ* parent) {
  return ISAnim_PlaySFX(x, y, "Press_Wrong", "Play", "EndPlay", parent);
}

int ISAnim_PlayActivityResponseCA() {
  // The position is read at the moment of the call, so call this while the answering touch is
  // still current.
  const auto touch = InputManager::instance().getTouchScreen().getPointerPosition();
  return ISAnim_PlayRightSFX(static_cast<float>(touch[0]), static_cast<float>(touch[1]), nullptr);
}

int ISAnim_PlayActivityResponseWA() {
  const auto touch = InputManager::instance().getTouchScreen().getPointerPosition();
  return ISAnim_PlayWrongSFX(static_cast<float>(touch[0]), static_cast<float>(touch[1]), nullptr);
}
