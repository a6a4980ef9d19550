/*
 * Hosts a mini-game inside a scene by turning the scene's messages into calls on the game and
 * reports to the step-by-step monitor. DispatchMessage is the entry for messages, while drawing
 * comes in through a separate render delegate. The parameters message creates the game, the
 * monitor or both and starts the frame timer; the press, sound and drop handlers then tell the
 * monitor first and the game last. Either pointer can be null, so handlers test before use. The
 * ways out from the Exit element, a mouse click and the timer meet in Leave, which m_bLeft limits
 * to one request.
 */
#include "IStage/Elements/ISMiniGameScene.h"

#include <string>

#include "BaseFramework/AppGameManager.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSpreadMonitorCallees.h"
#include "IStage/Core/IStageApiSnd.h"
#include "IStage/Core/IStageApiUI.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/ISMGSceneInitData.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/StepByStep/ISStepByStepMGMonitor.h"
#include "IStage/Elements/ISActiveText.h"
#include "IStage/Elements/ISDragableContainer.h"
#include "IStage/Elements/ISDragableImage.h"
#include "IStage/Elements/ISMiniGameFactory.h"
#include "IStage/Elements/ISSendToBaseLevel.h"
#include "IStage/Elements/ISTimelineStateChanged.h"
#include "IStage/Elements/ISTouchAnimation.h"
#include "IStage/ISSnd.h"
#include "MiniGames/Base/IMiniGameBase.h"
#include "TitleFile.h"
#include "MiniGames/Base/MiniGameSkins.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiDragDropMessages.h"
#include "Xui/Class/XuiDragableContainer.h"
#include "Xui/Class/XuiDragableItem.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTimer.h"
#include "Xui/Core/XuiTrace.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

namespace {

// The step-by-step monitor names the control whose end a touch animation or
// this scene reports.
void BindControlId(_XUIOBJ* element, int id) {
  // The two lookups are independent, and an element of neither type is left untouched.
  if (ISTouchAnimation* touch = ISTouchAnimation::FromHandle(element)) touch->m_binding.mControlId = id;
  if (ISMiniGameScene* scene = ISMiniGameScene::FromHandle(element)) scene->m_binding.mControlId = id;
}

// Runs during static initialisation through kClass, so the monitor's hook is set without any scene
// having been created.
Xui::XuiBuiltInClass Glue() {
  ISStepbyStepMGMonitor::s_pBindControlId = &BindControlId;
  return ISMiniGameScene::BuiltInClass("ISMiniGameScene", "ISBaseScene");
}
ISClassRegistration const kClass(Glue());

// Gives an empty string for a null handle or a missing id, so the result can go straight into a
// std::string or a %s.
char const* IdOf(_XUIOBJ* h) {
  char const* id = h ? Xui::XuiObjectId(h) : nullptr;
  return id ? id : "";
}

void ClearTraceLines() {
  if (AppGameManager* app = appGet()) app->ClearTraceMsg();
}

// The first draggable container under root, depth first in document order,
// whose "Tag" is the tag exactly.
_XUIOBJ* FindContainerByTag(_XUIOBJ* root, std::string const& tag) {
  _XUIOBJ* child = nullptr;
  XuiElementGetFirstChild(root, &child);
  while (child) {
    if (Xui::XuiDragableContainer* container = Xui::XuiDragableContainerFromHandle(child))
      if (container->Tag == tag) return child;
    // The child's subtree comes before its next sibling: with children A and B, a match inside A
    // wins over B itself. The root is not tested.
    if (_XUIOBJ* found = FindContainerByTag(child, tag)) return found;
    _XUIOBJ* next = nullptr;
    XuiElementGetNext(child, &next);
    child = next;
  }
  return nullptr;
}

}  // namespace

std::int32_t ISMiniGameScene::OnCreate() {
  // Drawing does not pass through DispatchMessage: the delegate is bound to this object and its
  // OnRender.
  XuiRenderDelegate const d = XuiRenderDelegate::Bind<ISMiniGameScene, &ISMiniGameScene::OnRender>(this);
  XuiSetRenderDelegate(m_hObj, &d);
  m_pGame = nullptr;
  m_pStepMonitor = nullptr;
  return XUI_S_OK;
}

// A scene without a monitor drops the report here, so callers need no check of their own. The
// notification lives on the stack and is passed by address for the length of the call. press is 1
// for presses and drops, and 0 for things that ended, such as a timeline or a sound.
void ISMiniGameScene::Report(_XUIOBJ* source, int value, int controlId, int controlType, int press) {
  if (!m_pStepMonitor) return;
  ISMonitorNotify notify{source, value, controlId, controlType, press};
  m_pStepMonitor->OnNotify(&notify);
}

void ISMiniGameScene::Leave() {
  if (m_bLeft) return;
  // Set before the exit request, so a further Leave, even one made from within that call, returns
  // at once.
  m_bLeft = true;
  // The monitor's own request would be a second one.
  if (m_pStepMonitor) m_pStepMonitor->m_nIsEnd = ISStepbyStepMGMonitor::eEnd_Leaving;
  ISCore_ExitMiniGame(IStage::eMiniGameExit_ToOutro);
}

// Creates the hosted parts from the first message that carries parameters. A message without them,
// or a second set, fails; a game that could not be made still returns XUI_S_OK, because OnTimer
// deals with it.
std::int32_t ISMiniGameScene::OnSetMiniGameParams(XUIMessage* message) {
  ISMessageMiniGameParams const* params = ISMiniGameParamsOf(message);
  // A second set of parameters would leak the first game and its monitor.
  if (!params || m_bParamsSet) {
    Xui::XuiTrace("[ISMiniGameScene] parameters refused: %s", params ? params->m_sGameName.c_str() : "none");
    return XUI_E_FAIL;
  }
  // Set before anything is created, so a set whose game is refused is used up too.
  m_bParamsSet = true;
  // Started even when no game results, because the tick is what leaves an empty scene.
  XuiSetTimer(m_hObj, kFrameTimer, 0);
  m_pFactory = ISMiniGameFactory::Installed();
  if (m_pFactory) {
    m_pGame = m_pFactory->createMiniGame(params->m_sGameName.c_str(), params->m_Params, XuiGetOuter(m_hObj));
  } else {
    Xui::XuiTrace("[ISMiniGameScene] no mini-game factory installed: %s", params->m_sGameName.c_str());
  }
  // Decided by the name alone and not by the factory's result: the scene can run with a monitor
  // and no game.
  if (ISGameRunsOnPage(params->m_sGameName)) {
    MiniGameParams const& page = params->m_Params;
    m_pStepMonitor = new ISStepbyStepMGMonitor;
    m_pStepMonitor->Load(page.basePath, page.spread, page.page);
    m_pStepMonitor->bindTargetObject(m_hObj);
  }
  // The author reads why without a trace; OnTimer then leaves the game.
  if (!m_pGame && !m_pStepMonitor) {
    // The refusal speaks of the last createMiniGame, so it is read before the factory is asked for
    // another game.
    std::string const why = m_pFactory ? m_pFactory->refusal() : "no mini-game factory is installed";
    TitleFile::Report(gConfigFile.fileName(), "mini-game \"" + params->m_sGameName + "\" cannot start" +
                                                  (why.empty() ? std::string() : ": " + why));
  }
  return XUI_S_OK;
}

std::int32_t ISMiniGameScene::OnTimer() {
  int const ms = ISCore_GetFrameDeltaTime();
  // A name without a built game, or a game refused for its parameters:
  // nothing would ever end this mini-game.
  if (!m_pGame && !m_pStepMonitor && !m_bLeft) {
    Xui::XuiTrace("[ISMiniGameScene] no game to host: leaving the mini-game");
    Leave();
    return XUI_S_OK;
  }
  if (m_pGame) {
    // Milliseconds become seconds: 16 gives 0.016, while 250 gives 0.25 and is then cut to 0. The
    // game is updated in both cases.
    float dt = static_cast<float>(ms) / 1000.0f;
    // A long frame (loading) gives the game no time at all.
    if (dt > 0.2f) dt = 0.0f;
    m_pGame->update(dt);
  }
  if (m_pStepMonitor) {
    // Marks the scene as left without calling Leave, so no exit request goes out from here
    // afterwards. The flag is read before the update below, so an end reached in this tick is
    // noted on the next one.
    if (m_pStepMonitor->m_nIsEnd == ISStepbyStepMGMonitor::eEnd_Over) m_bLeft = true;
    // The monitor gets the raw milliseconds, without the cut applied to the game's time.
    m_pStepMonitor->updateWaitingControls(ms);
  }
  return XUI_S_OK;
}

// State 1 toggles between pause and resume according to ispause, and counts as handled even with
// no game. States 2 to 9 go to the game without handled being set here; 0 and anything above 9 are
// ignored.
std::int32_t ISMiniGameScene::OnMiniGameStateChanged(int state, std::int32_t& handled) {
  if (state == 1) {
    handled = 1;
    if (m_pGame) {
      if (m_pGame->ispause()) {
        m_pGame->resume();
      } else {
        m_pGame->pause();
      }
    }
    return XUI_S_OK;
  }
  if (!m_pGame || state < 1 || state > 9) return XUI_S_OK;
  // State 6 is passed on as 8, so the game sees one value for both; 5 stays 5.
  m_pGame->swichState(state == 6 ? 8 : state);
  return XUI_S_OK;
}

// Starts as handled. With a monitor that is taken back when the source is none of the three
// element types that can be reported; without one it stands. The game is called last, with the
// flag in that state.
std::int32_t ISMiniGameScene::OnNotifyPress(XUINotify* notify, std::int32_t& handled) {
  handled = 1;
  if (m_pStepMonitor) {
    _XUIOBJ* source = notify ? notify->hObjSource : nullptr;
    if (ISTouchAnimation* touch = ISTouchAnimation::FromHandle(source)) {
      Report(source, 0, touch->m_binding.mControlId, touch->m_binding.mControlType, 1);
    } else if (ISActiveText* word = ISActiveText::FromHandle(source)) {
      Report(source, 0, word->m_nControlId, word->m_nControlType, 1);
    } else if (ISDragableImage* picture = ISDragableImage::FromHandle(source)) {
      Report(source, 0, picture->m_binding.mControlId, picture->m_binding.mControlType, 1);
    } else {
      handled = 0;
      Xui::XuiTrace("[ISMiniGameScene] current pressed: %s", IdOf(source));
    }
  }
  if (m_pGame) m_pGame->onNotifyPress(notify, handled);
  return XUI_S_OK;
}

// Leaving hangs on the release over the element with the id Exit, not on the press. The game is
// still told of the release afterwards.
std::int32_t ISMiniGameScene::OnNotifyPressRelease(XUINotify* notify, std::int32_t& handled) {
  _XUIOBJ* source = notify ? notify->hObjSource : nullptr;
  if (source && std::string(IdOf(source)) == "Exit") {
    handled = 1;
    ISSnd_PlaySequence("UI_HUD_Icon_RedX_RedX", 0, 0, 0, 0, nullptr, 0);
    Leave();
  } else {
    handled = 0;
  }
  if (m_pGame) m_pGame->onNotifyPressRelease(notify, handled);
  return XUI_S_OK;
}

// Marks the message handled whatever it holds. The monitor hears only of a touch animation that
// has finished; other states and sources reach just the game.
std::int32_t ISMiniGameScene::OnNotifyTimelineStateChanged(XUINotify* notify, std::int32_t& handled) {
  handled = 1;
  if (m_pStepMonitor && notify && notify->pvData) {
    ISTimelineStateChanged const* change = static_cast<ISTimelineStateChanged const*>(notify->pvData);
    if (change->mState == kISTimelineFinished)
      if (ISTouchAnimation* touch = ISTouchAnimation::FromHandle(notify->hObjSource))
        Report(notify->hObjSource, 0, touch->m_binding.mControlId, touch->m_binding.mControlType, 0);
  }
  if (m_pGame) m_pGame->onNotifyTimelineStateChanged(notify, handled);
  return XUI_S_OK;
}

// The caller id of a finished sound is reported as the control id, with no source element. With a
// monitor the message counts as handled in other sound states too.
std::int32_t ISMiniGameScene::OnSoundStateChanged(XUIMessage* message, std::int32_t& handled) {
  ISSoundStateChanged* change = static_cast<ISSoundStateChanged*>(message->pvData);
  if (m_pStepMonitor) {
    handled = 1;
    if (change && change->mState == eISSoundState_Finished)
      Report(nullptr, 0, static_cast<int>(change->mCallerId), eControlType_Audio, 0);
  }
  if (m_pGame) m_pGame->onSoundStateChanged(change, handled);
  return XUI_S_OK;
}

std::int32_t ISMiniGameScene::OnDragDrop(XUIMessageDragDrop* drop, std::int32_t& handled) {
  // The scene's own pass of the drop down its tree arrives handled.
  if (handled) return XUI_S_OK;
  if (m_pStepMonitor && drop) {
    ISDragableImage* picture = ISDragableImage::FromHandle(drop->hItem);
    ISDragableContainer* container = ISDragableContainer::FromHandle(drop->hContainer);
    if (!picture || !container) {
      handled = 0;
      Xui::XuiTrace("[ISMiniGameScene] current pressed: %s", IdOf(drop->hContainer));
    } else {
      handled = 1;
      ISDragableContainer* target = container;
      Xui::XuiDragableContainer* dropped = Xui::XuiDragableContainerFromHandle(drop->hContainer);
      // A container with the any-tag stands in for the one whose Tag equals the item's. An item
      // tagged A dropped on it is reported with the control id and type of the first container
      // tagged A in this scene, while the source stays the container it fell on. If there is none,
      // target is null and nothing is reported, though handled stays 1 here.
      if (dropped && dropped->Tag == Xui::XUI_CONTAINER_TAG_ANY) {
        Xui::XuiDragableItem* item = Xui::XuiDragableItemFromHandle(drop->hItem);
        _XUIOBJ* found = item ? FindContainerByTag(m_hObj, item->Tag) : nullptr;
        target = found ? ISDragableContainer::FromHandle(found) : nullptr;
      }
      // The drop carries the picture's bound control id: a handle does not
      // fit the notification's value word.
      if (target)
        Report(drop->hContainer, picture->m_binding.mControlId, target->m_binding.mControlId,
               target->m_binding.mControlType, 1);
    }
  }
  if (m_pGame) m_pGame->onDragDrop(drop, handled);
  return XUI_S_OK;
}

// The game gets the click before it is asked whether it is over, so the click that ends it also
// leaves the scene. This is the one place where the scene asks isMiniGameOver. A message without a
// payload counts as a click at 0, 0.
std::int32_t ISMiniGameScene::OnMouseDown(XUIMessage* message) {
  bool over = false;
  if (m_pGame) {
    XUIMessageMouse* mouse = static_cast<XUIMessageMouse*>(message->pvData);
    MouseEventArgs args{mouse, mouse ? mouse->x : 0.0f, mouse ? mouse->y : 0.0f};
    m_pGame->mouseDown(args);
    over = m_pGame->isMiniGameOver() != 0;
  }
  if ((m_pStepMonitor && m_pStepMonitor->IsEnd()) || over) Leave();
  return XUI_S_OK;
}

std::int32_t ISMiniGameScene::OnTransitionStart(XUIMessageTransition* transition, std::int32_t& handled) {
  // Other transition types stop here and do not reach the game either.
  if (!transition || transition->dwTransType != kXuiTransitionTo) return XUI_S_OK;
  // Comes before the entry controls are triggered; afterwards it would cut off any sound they
  // start.
  ISSnd_StopAll();
  if (m_pStepMonitor) {
    // Binding comes first, so reports made during the entry already carry the scene's current
    // control id.
    BindMonitorControl();
    m_pStepMonitor->TriggerEnterSceneControls();
  }
  if (m_pGame) m_pGame->onTransitionStart(transition, handled);
  return XUI_S_OK;
}

// The base object is sent the end directly, since the message itself finishes as handled. That
// flag is written after the game's call, so the game's own choice does not count.
std::int32_t ISMiniGameScene::OnTimelineEnd(XUIMessage* message, std::int32_t& handled) {
  _XUIOBJ* owner = message->pvData ? *static_cast<_XUIOBJ**>(message->pvData) : nullptr;
  _XUIOBJ* base = nullptr;
  if (XuiGetBaseObject(m_hObj, &base) >= 0 && base) Xui::XuiSendHandleMessage(base, XM_TIMELINE_END, owner);
  Report(m_hObj, 0, m_binding.mControlId, m_binding.mControlType, 0);
  if (m_pGame) m_pGame->onTimelineEnd(owner, handled);
  handled = 1;
  return XUI_S_OK;
}

// Looks the scene up by its own id, with slashes for backslashes, and not by an absolute id path
// as ISMonitorBinding does. Without a match only the control id becomes -1; index and type keep
// their values. The result is 0 in every case.
std::int32_t ISMiniGameScene::BindMonitorControl() {
  if (!m_pStepMonitor) return 0;
  m_pStepMonitor->bindTargetObject(m_hObj);
  if (AnimationControlInfo* record =
          ISFindAnimationRecord(m_pStepMonitor->GetAnimationInfoTank(), ISSlashPath(IdOf(m_hObj)))) {
    m_binding.mControlId = record->m_nId;
    m_binding.mIndex = -1;
    m_binding.mControlType = eControlType_Animation;
  } else {
    m_binding.mControlId = -1;
  }
  return 0;
}

// Uses the same two skin strings that OnDestroy later gives to FreeMiniGameSkins, so nothing
// should change them in between.
std::int32_t ISMiniGameScene::OnInit(XUIMessage* message) {
  return LoadMiniGameSkins(m_hObj, static_cast<XUIMessageInit const*>(message->pvData), m_sSkin, m_sSkin2);
}

// The timer goes first, so no tick is wanted while the parts are torn down. The monitor pointer is
// cleared before the game's exit, which turns late reports into no-ops. m_pFactory needs no check,
// since m_pGame can only have come from it.
std::int32_t ISMiniGameScene::OnDestroy() {
  ClearTraceLines();
  XuiKillTimer(m_hObj, kFrameTimer);
  delete m_pStepMonitor;
  m_pStepMonitor = nullptr;
  if (m_pGame) {
    m_pGame->exit();
    m_pFactory->destroyMiniGame(m_pGame);
    m_pGame = nullptr;
  }
  // Comes after the game is destroyed, so the skins are still loaded while its exit runs.
  FreeMiniGameSkins(m_hObj, m_sSkin, m_sSkin2);
  return XUI_S_OK;
}

// The game draws first; the scene's own elements follow on top.
std::int32_t ISMiniGameScene::OnRender(XUIMessageRender* render, int& handled) {
  handled = 0;
  if (m_pGame) m_pGame->render(render);
  return XUI_S_OK;
}

// handled is a reference into the message, so what a handler writes is what the sender finds
// there. Messages without a case leave the flag as it came.
std::int32_t ISMiniGameScene::DispatchMessage(ISMiniGameScene* self, XUIMessage* message) {
  void* data = message->pvData;
  std::int32_t& handled = message->bHandled;
  IMiniGameBase* game = self->m_pGame;
  switch (message->dwMessage) {
    case XM_STAGE_PAGE_CHANGED:
      // With no game a page change is swallowed as handled; XM_PRESS below does the same.
      if (!game) {
        handled = 1;
        return XUI_S_OK;
      }
      game->onStagePageChanged(static_cast<ISStagePageChanged*>(data), handled);
      return XUI_S_OK;
    case XM_SOUND_STATE_CHANGED:
      return self->OnSoundStateChanged(message, handled);
    case XM_NOTIFY: {
      XUINotify* notify = static_cast<XUINotify*>(data);
      if (!notify) return XUI_S_OK;
      if (notify->dwNotify == XUI_NOTIFY_PRESS) return self->OnNotifyPress(notify, handled);
      if (notify->dwNotify == XUI_NOTIFY_PRESS_RELEASE) return self->OnNotifyPressRelease(notify, handled);
      if (notify->dwNotify == XUI_NOTIFY_TIMELINE_STATE_CHANGED)
        return self->OnNotifyTimelineStateChanged(notify, handled);
      return XUI_S_OK;
    }
    case XM_PRESS:
      if (!game) {
        handled = 1;
        return XUI_S_OK;
      }
      game->onPress(static_cast<XUIMessagePress*>(data), handled);
      return XUI_S_OK;
    case XM_KEY_DOWN:
      if (game) {
        XUIMessageInput* input = static_cast<XUIMessageInput*>(data);
        KeyEventArgs args{input, input ? input->dwKeyCode : 0};
        game->keyDown(args);
      }
      return XUI_S_OK;
    case XM_MOUSE_DOWN:
      return self->OnMouseDown(message);
    case XM_MOUSE_MOVE:
    case XM_MOUSE_UP:
      if (game) {
        XUIMessageMouse* mouse = static_cast<XUIMessageMouse*>(data);
        MouseEventArgs args{mouse, mouse ? mouse->x : 0.0f, mouse ? mouse->y : 0.0f};
        if (message->dwMessage == XM_MOUSE_MOVE) {
          game->mouseMove(args);
        } else {
          game->mouseUp(args);
        }
      }
      return XUI_S_OK;
    case XM_TIMER:
      handled = 1;
      return self->OnTimer();
    case XM_TRANSITION_START:
      return self->OnTransitionStart(static_cast<XUIMessageTransition*>(data), handled);
    case XM_TRANSITION_END:
      if (game) game->onTransitionEnd(static_cast<XUIMessageTransition*>(data), handled);
      return XUI_S_OK;
    case XM_TIMELINE_START:
      // The payload is the address of a handle, not the handle itself.
      if (game) game->onTimelineStart(data ? *static_cast<_XUIOBJ**>(data) : nullptr, handled);
      return XUI_S_OK;
    case XM_TIMELINE_END:
      return self->OnTimelineEnd(message, handled);
    case XM_DESTROY:
      return self->OnDestroy();
    case XM_INIT:
      return self->OnInit(message);
    case XM_DRAG_DROP:
      return self->OnDragDrop(static_cast<XUIMessageDragDrop*>(data), handled);
    case XM_INIT_RESOURCES:
      // Only a game that exists by now is entered, so the parameters have to arrive before this
      // message.
      if (game) game->enter();
      ClearTraceLines();
      return XUI_S_OK;
    case XM_SET_MINI_GAME_PARAMS:
      return self->OnSetMiniGameParams(message);
    case XM_GET_SPREAD_MONITOR:
      // Answered even when this scene has no monitor: the asker then gets null and the query still
      // counts as handled.
      if (data) static_cast<ISMGetSpreadMonitor*>(data)->mMonitor = self->m_pStepMonitor;
      handled = 1;
      return XUI_S_OK;
    case XM_MINI_GAME_STATE_CHANGED: {
      ISMessageMiniGameState const* state = static_cast<ISMessageMiniGameState const*>(data);
      // A missing payload becomes state 0, which changes nothing.
      return self->OnMiniGameStateChanged(state ? state->mState : 0, handled);
    }
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
