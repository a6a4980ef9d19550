/*
 * Runs the book's main scene: it opens the first spread, feeds input to the book engine, and steps
 * and draws the engine each frame. Touches go from InputMsgHandler to SweepScreen, which tracks
 * the drag, lets SwipeTurns judge it on release, and then hands the message to the engine. A
 * configured scene demo replaces all this: EnterScene returns early, and input, updates and
 * drawing go to mDemo.
 */
#include "GameState/StoryloomGameScene.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "AudioSystem/WembSoundInterface.h"
#include "Base/Math/fixed/FixedPoint.h"
#include "Base/ScreenSize.h"
#include "Base/StillScene.h"
#include "Base/Singleton.h"
#include "Base/sys.h"
#include "BaseFramework/AppGameManager.h"
#include "ConfigSystem/ConfigFile.h"
#include "HUD/StoryloomHUD_Mini.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSpreadMonitorCallees.h"
#include "IStage/Core/IStageApiUI.h"
#include "IStage/ISSnd.h"
#include "RenderSystem/FrameRecord.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/XFontManager.h"
#include "StoryloomConfig/StoryloomConfig.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Class/XuiTextPresenter.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

// Shared by all instances, so a scene created later does not repeat the hint.
bool StoryloomGameScene::sSwipeHintPlayed = false;

namespace {
constexpr int kHUDPackage = 1;
// A page turn needs more than this many pixels sideways.
constexpr int kMinSwipeDistance = 20;
// Whole seconds x 1000 / |dx| may be at most this.
constexpr int kMaxSwipeSlowness = 5;
// From this frame rate on a swipe needs two drags, below it one.
constexpr float kSmoothFrameRate = 20.0f;

void PlayCue(const char* cue) { ISSnd_PlaySequence(cue, 0, -1, kHUDPackage, 0, nullptr, 0); }

// The touch point: x the low, y the high signed 16-bit half.

bool OverlayShown(StoryloomHUD_Mini* hud) {
  XUIMessage message;
  XUIMessageShowState state;
  XuiMessageShowState(&message, &state, XM_GET_SHOW_STATE, 0);
  // The HUD's outer object is asked, and a failed message counts as not shown.
  if (XuiSendMessage(XuiGetOuter(hud->m_hObj), &message) < 0) return false;
  return state.bShow != 0;
}

void StopCuesWhenPlaying() {
  if (ISSnd_IsSequencePlaying(kISSndAnyCaller)) ISSnd_StopAllSequencer();
}

}  // namespace

void StoryloomGameScene::EnterScene(RDataStreamShell&) {
  ConfigDefine::tVector<3> colour{};
  // Without the property mColour keeps its values; components outside 0 to 1 are clamped.
  if (gConfigFile.getProperty_Vec3("Root.BackgroundColor", colour))
    for (int i = 0; i < 3; ++i) mColour[i] = std::clamp(colour.v[i], 0.0f, 1.0f);
  std::string demo;
  if (gConfigFile.getProperty_String("Debug.SceneDemo", demo) && !demo.empty()) {
    mDemo.Start(demo);
    return;
  }
  LoadDefaultFont();
  OpenFirstSpread();
  ClearTracker();
  mHintIdleTime = 0;
  mFrameMs.Reset();
}

// The font of the glossary's text presenter becomes the default font, so
// that texts without a font of their own look like the book's.
void StoryloomGameScene::LoadDefaultFont() {
  _XUIOBJ* visual = nullptr;
  if (XuiVisualCreateInstance("ISMediaText_VD", nullptr, &visual) < 0 || !visual) return;
  _XUIOBJ* found = Xui::XuiFindChild(visual, nullptr, Xui::XuiTextPresenter::s_hClass);
  Xui::XuiTextPresenter* presenter = found ? Xui::XuiTextPresenter::FromHandle(found) : nullptr;
  XFontManager* fonts = Singleton<XFontManager, Tag_Singleton_Manual>::instance_;
  if (presenter && fonts && fonts->getDefaultFont()) {
    fonts->unloadFont(fonts->getDefaultFont());
    Xui::XuiLoadTextFont(presenter->Font,
                         static_cast<std::uint32_t>(std::max(0, static_cast<int>(presenter->PointSize))),
                         presenter->LineSpacingAdjust, presenter->TextStyle, true);
  }
  // The presenter is a child of this visual, so its font settings must be read before the visual
  // is destroyed.
  XuiDestroyObject(visual);
}

namespace {

// The signed form is tried first so that a negative start becomes 0: -3 cast directly to unsigned
// would be 4294967293.
void ReadStartKey(unsigned& out, const char* key) {
  int signedValue = 0;
  if (StoryloomConfig::GetParam<int>(signedValue, key)) {
    out = signedValue < 0 ? 0u : static_cast<unsigned>(signedValue);
    return;
  }
  StoryloomConfig::GetParam<unsigned int>(out, key);
}

}  // namespace

void StoryloomGameScene::OpenFirstSpread() {
  ArchiveMess* record = GetTitleArchiver()->data_of<ArchiveMess>();
  const int readMode = record->GetSavedReadMode();
  const int userRecord = record->mWord[ArchiveMess::eWord_UserRecord];
  // Any other stored value leaves the engine's own setting alone.
  if (userRecord == 0 || userRecord == 1) ISCore_SetUserRecordEnable(userRecord);
  unsigned spread = 0;
  unsigned page = 1;
  // Both ids must differ from -1 to count as a saved position; the configured start keys are then
  // not read.
  if (record->GetLatestSpreadId() != -1 && record->GetLatestPageId() != -1) {
    // The title page offers to resume at the saved position.
    spread = 0;
    page = 1;
  } else {
    // Titles write these keys as "int" or "uint"; either is the start.
    ReadStartKey(spread, "Root.StartSpread");
    ReadStartKey(page, "Root.StartPage");
  }
  ISCore_OpenSpread(static_cast<int>(spread), static_cast<int>(page), readMode);
  if (readMode == 0) ISCore_EnableReadToMe(1);
}

void StoryloomGameScene::ExitScene() {
  if (mDemo.Running()) mDemo.Uninit();
}

void StoryloomGameScene::ClearTracker() {
  mTouchDownTime = 0.0f;
  mTouchDownX = mTouchDownY = mLastX = mLastY = 0;
  mLargestStep = 0;
  mMoveCount = 0;
}

int StoryloomGameScene::InputMsgHandler(const InputMessage& msg) {
  if (mDemo.Running()) return mDemo.ProcessInput(&msg);
  if (ISInput_IsSkipOneFrame()) return 0;
  // The second tap of a double tap that turned the page, down to its
  // release, is no press on the new page (its play button, a word).
  if (msg.type == InputMessage::eTouchHit) mDoubleTapOfTurn = ISInput_IsDoubleTapOfPageTurn() != 0;
  // The flag is worked out anew at each touch-down, so a gesture whose release never arrives
  // cannot block the next one.
  if (mDoubleTapOfTurn && (msg.type == InputMessage::eTouchHit || msg.type == InputMessage::eTouchDragged ||
                           msg.type == InputMessage::eTouchReleased)) {
    if (msg.type == InputMessage::eTouchReleased) mDoubleTapOfTurn = false;
    return 1;
  }
  switch (msg.type) {
    case InputMessage::eTouchHit:
      ISCore_UserInteractUICheck();
      // The branches are tried in order, and a touch-down that fits none of them is swallowed: it
      // still returns 1 but does not reach the engine.
      if (!ISCore_IsReadingSpread()) {
        SweepScreen(msg);
      } else if (ISCore_IsReadToMeInterruptable()) {
        ISCore_SetReadMode(IStage::eReadMode_ReadOnMyOwn, IStage::eReadToMeWish_Keep);
        ISInput_SkipOneFrame();
        SweepScreen(msg);
      } else if (ISCore_IsInterruptable() && !ISCore_GetCurrentPopupPageEx(IStage::eLayer_Reward, nullptr)) {
        StopCuesWhenPlaying();
        SweepScreen(msg);
        ISCore_ResumeAmbientAudio();
      } else if (ISCore_IsActivityMenuShown()) {
        StopCuesWhenPlaying();
        SweepScreen(msg);
      }
      return 1;
    case InputMessage::eTouchReleased:
    case InputMessage::eTouchDragged:
      SweepScreen(msg);
      return 1;
    case InputMessage::eInputHalted:
      if (msg.a != 0 && msg.b == InputMessage::kHaltedKey) {
        PlayCue("All_All_All_Tutorial_TutorialLock");
        return 1;
      }
      break;
    default:
      break;
  }
  // Touches have returned above because SweepScreen passes them to the engine itself; letting them
  // fall through to here would process them twice.
  mHintIdleTime = 0;
  ISInput_Process(&msg);
  return 1;
}

// Judges the finished drag and, if it passes, turns the page. With a touch-down at x 300, drags to
// 260 and 180 and a release at 180, dx is -120 and the largest step 80, so a quick, level swipe
// goes to the next page if the HUD allows it.
bool StoryloomGameScene::SwipeTurns(int x, int y) {
  const int needed = appGet()->GetFPS() >= kSmoothFrameRate ? 2 : 1;
  if (mMoveCount < needed) return false;
  if (ISCore_IsPopupPageVisible()) return false;
  StoryloomHUD_Mini* hud = StoryloomHUD_MiniOnHUDLayer();
  if (!hud) return false;
  // The last stretch, from the final drag to the release, counts as a step too.
  mLargestStep = std::max(mLargestStep, static_cast<unsigned>(std::abs(x - mLastX)));
  if (!OverlayShown(hud)) return false;
  if (ISCore_InTransition(IStage::eLayer_HUD)) return false;
  const int dx = x - mTouchDownX;
  // Also guards the two divisions by distance below.
  if (dx == 0) return false;
  const int distance = std::abs(dx);
  const int wholeSeconds = static_cast<int>(sys::getTime() - mTouchDownTime);
  // Time is cut to whole seconds, so a swipe under 1 s passes at any distance. At 1.5 s, 167
  // pixels pass (1000 / 167 = 5) and 166 fail (1000 / 166 = 6).
  if (wholeSeconds * 1000 / distance > kMaxSwipeSlowness) return false;
  // Up to 45 degrees of slope still counts as sideways.
  if (static_cast<float>(std::abs(y - mTouchDownY)) / static_cast<float>(distance) > 1.0f) return false;
  // The distance must be made up of several steps; a single jump that covers all of it is no
  // swipe.
  if (mLargestStep >= static_cast<unsigned>(distance)) return false;
  // Dragging to the right goes back a page, dragging to the left goes forward; 21 pixels is the
  // least that counts.
  if (dx > kMinSwipeDistance) {
    if (!hud->IsLeftArrrowEnableAndShow()) return false;
    PlayCue("UI_HUD_Icon_TurnPageArrowLeft_TurnPageArrowLeft");
    ISCore_HUDEventNotify(IStage::eHUD_PrevPage);
    ISInput_SkipOneFrame();
    return true;
  }
  if (dx < -kMinSwipeDistance) {
    if (!hud->IsRightArrrowEnableAndShow()) return false;
    PlayCue("UI_HUD_PageTurn");
    ISCore_HUDEventNotify(IStage::eHUD_NextPage);
    ArchiveMess* record = GetTitleArchiver()->data_of<ArchiveMess>();
    record->mWord[ArchiveMess::eWord_NextArrowHintDone] = 1;
    record->mWord[ArchiveMess::eWord_MenuArrowHintDone] = 1;
    ISInput_SkipOneFrame();
    return true;
  }
  return false;
}

void StoryloomGameScene::SweepScreen(InputMessage msg) {
  // With sweeping disabled the tracker stands still, but the message still reaches the engine
  // below.
  if (ISInput_IsSweepEnabled()) {
    const int x = msg.TouchPoint().x;
    const int y = msg.TouchPoint().y;
    switch (msg.type) {
      case InputMessage::eTouchHit:
        mTouchDownTime = sys::getTime();
        mTouchDownX = mLastX = x;
        mTouchDownY = mLastY = y;
        mLargestStep = 0;
        mMoveCount = 0;
        break;
      case InputMessage::eTouchDragged:
        ++mMoveCount;
        // The step must be measured before mLastX moves on to the new point.
        mLargestStep = std::max(mLargestStep, static_cast<unsigned>(std::abs(x - mLastX)));
        mLastX = x;
        mLastY = y;
        break;
      case InputMessage::eTouchReleased:
        // The result is not needed: the release goes to the engine whether or not the page turned.
        SwipeTurns(x, y);
        break;
      default:
        break;
    }
  }
  ISInput_Process(&msg);
}

int StoryloomGameScene::OnUpdate(float seconds) {
  if (mDemo.Running()) {
    mDemo.Update(seconds);
    return 1;
  }
  const int ms = mFrameMs.Step(seconds);
  ISCore_RunFrame(ms);
  if (ISCore_GetSpreadIndex() == 0 && !sSwipeHintPlayed) {
    StoryloomHUD_Mini* hud = StoryloomHUD_MiniOnHUDLayer();
    if (hud && WembSound::sndIsCurrentSpeechFinished() && hud->IsRightArrrowEnableAndShow() &&
        !ISCore_IsPopupPageVisible()) {
      // Idle time grows only in frames that meet all the conditions above; other frames pause the
      // count without clearing it.
      mHintIdleTime += ms;
      if (mHintIdleTime >= kSwipeHintIdleMs) {
        PlayCue("All_All_All_Tutorial_PageSwipe");
        sSwipeHintPlayed = true;
        mHintIdleTime = 0;
      }
    }
  }
  return 1;
}

int StoryloomGameScene::OnRender() {
  // The frame's clear and the book's scene: what the marks follow.
  StillScene::Root still;
  glClearColorx(tMath::FloatToGLFixed(mColour[0]), tMath::FloatToGLFixed(mColour[1]), tMath::FloatToGLFixed(mColour[2]),
                tMath::FloatToGLFixed(1.0f));
  FrameRecord::Clear(GL_COLOR_BUFFER_BIT);
  // The clear above serves both paths; the demo then draws in place of the book.
  if (mDemo.Running()) {
    StillScene::Untracked();
    mDemo.Draw();
    return 1;
  }
  RH_Set2DMode(0, 0, GScreenWidth, GScreenHeight);
  ISCore_Render();
  return 1;
}
