/*
 * Handles what happens to one live mole outside its normal phase steps: being struck, having its
 * state copied, and carrying effect clones. A hit moves the mole to the Hit phase, from where
 * MoleType::act() goes on. Effects are cloned from controls in the scene group that the running
 * game supplies through moleLogic, drawn by renderEffect() and destroyed with the mole.
 */
#include "MiniGames/WhackAMole/MoleInfo.h"

#include "MiniGames/WhackAMole/IMoleLogic.h"
#include "MiniGames/WhackAMole/MoleType.h"
#include "MiniGames/WhackAMole/MoleXui.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"

IMoleLogic* MoleInfo::moleLogic = nullptr;

MoleInfo::~MoleInfo() {
  for (_XUIOBJ* effect : effects) XuiDestroyObject(effect);
}

void MoleInfo::copy(MoleInfo const& from) {
  if (this == &from) return;
  std::vector<_XUIOBJ*> own;
  own.swap(effects);
  typeIndex = from.typeIndex;
  status = from.status;
  finished = from.finished;
  // Only the pointer is copied, so both moles then refer to one control.
  xuiObj = from.xuiObj;
  priority = from.priority;
  phaseTime = from.phaseTime;
  slot = from.slot;
  interruptHit = from.interruptHit;
  skipHit = from.skipHit;
  motionStarted = from.motionStarted;
  motionFrom = from.motionFrom;
  motionTo = from.motionTo;
  overrideUsed = from.overrideUsed;
  motionOverride = from.motionOverride;
  motionDirection = from.motionDirection;
  motionLength = from.motionLength;
  motionFinished = from.motionFinished;
  animationFinished = from.animationFinished;
  animationStart = from.animationStart;
  animationEnd = from.animationEnd;
  animationPlaying = from.animationPlaying;
  dropDelayLeft = from.dropDelayLeft;
  effects.swap(own);
}

// Hit, Docking and Docked are left out, so a struck mole does not count as a target again. hit()
// does not ask this itself; it refuses only the Hit phase and a status outside the table.
bool MoleInfo::hitable(MoleType const&) const {
  return status == eMolePhase_Intro || status == eMolePhase_Living || status == eMolePhase_Outro;
}

void MoleInfo::hit(MoleType const& type) {
  if (status == eMolePhase_Hit || status < 0 || status >= eMolePhase_Count) return;
  MoleAction const& a = type.actions[status];
  if (a.eval) a.eval(&type, this, a.command, nullptr);
  // The command just run gets this mole and can set skipHit, which leaves the mole in its present
  // phase.
  if (skipHit != 0) return;
  if (a.eval) a.eval(&type, this, a.postEvent, nullptr);
  status = eMolePhase_Hit;
  MoleAction const& h = type.actions[eMolePhase_Hit];
  if (h.eval) h.eval(&type, this, h.prevEvent, nullptr);
  stopAnimation();
  motionStarted = false;
  phaseTime = 0;
}

void MoleInfo::stopAnimation() {
  animationPlaying = false;
  animationStart = -1;
  animationEnd = -1;
}

void MoleInfo::addEffect(std::string const& name, std::string const& startFrame, std::string const& endFrame) {
  // Without a running game there is no group to clone from.
  _XUIOBJ* group = moleLogic ? moleLogic->getMoleTypesGroupXuiObj() : nullptr;
  _XUIOBJ* source = MoleXui::childById(group, name.c_str());
  if (!source) {
    WAM_TRACE("[MoleInfo] No effect named %s", name.c_str());
    return;
  }
  // The effect gets the mole's position at this moment and is not moved along afterwards.
  XuiVector const at = MoleXui::position(xuiObj, {-100, -100, 0});
  _XUIOBJ* effect = MoleXui::cloneVisual(source);
  if (!effect) return;
  MoleXui::setPosition(effect, at);
  MoleXui::show(effect, true);
  MoleXui::playRange(effect, startFrame.c_str(), endFrame.c_str());
  MoleXui::ownByGameScene(effect);
  effects.push_back(effect);
}

void MoleInfo::renderEffect(XUIMessageRender* render) {
  for (_XUIOBJ* effect : effects) {
    Xui::XuiElement* e = Xui::XuiElementFromHandle(effect);
    if (!e) continue;
    // The transform is brought up to date before drawing, as the effect is rendered directly here.
    e->UpdateXForm();
    XUIMessage message;
    XUIMessageRender payload;
    XuiMessageRender(&message, &payload, render ? render->hDC : nullptr, render ? render->dwColorFactor : 0, 0);
    XuiInvokeRender(XuiGetOuter(effect), &message);
  }
}
