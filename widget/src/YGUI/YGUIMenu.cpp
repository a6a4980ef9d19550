/*
 * Runs a scene around one page, from loading its layouts to leaving it. EnterScene loads the
 * grids, picks one by device orientation and starts the "in" animation or the loop. Update then
 * handles input, advances the page and moves mState onward, while PrepareOut starts the "out"
 * animation whose end calls Out with the kept name. mCurrentPage only points at one of the two
 * owned grids and can be null, also after a derived scene reacts to a message, so it is tested
 * again after such calls.
 */
#include "YGUI/YGUIMenu.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <set>
#include <string>

#include "Base/WbAssert.h"
#include "BaseFramework/InputManager.h"
#include "YGUI/YGUIControl.h"
#include "YGUI/YGUIMessage.h"

namespace {

const char* const kPageFolder = "res/UI/Page/";
// The screen's landscape size, which page points are mirrored in.
const int kScreenWidth = 480;
const int kScreenHeight = 272;
// Button slots in the order they are tried; the first pressed one is sent.
const int kButtonOrder[] = {4, 5, 0, 1, 3, 2, 6, 7, 13, 12};

}  // namespace

YGUIMenu::YGUIMenu(GameState* owner, const std::string& horizontalPage, const std::string& verticalPage)
    : mOwner(owner), mVerticalPageFile(verticalPage), mHorizontalPageFile(horizontalPage) {}

YGUIMenu::~YGUIMenu() = default;

EOrientationStatus YGUIMenu::DeviceOrientation() const {
  const InputManager* input = InputManager::sInstancePtr();
  return input ? input->mOrientation : eOrientationLandscape;
}

// Hands a new grid to the caller, who owns it. A load that throws ends here: the partly filled
// grid is destroyed and the caller gets null.
YGUIGrid* YGUIMenu::LoadPage(const std::string& file) {
  const std::string path = kPageFolder + file;
  YGUIGrid* grid = new YGUIGrid(this);
  grid->SetSize(kScreenWidth, kScreenHeight);
  try {
    grid->LoadFromXml(path);
  } catch (const std::exception& error) {
    // The recorder's own file: a damaged one leaves the screen without its
    // menu, said once.
    static std::set<std::string> told;
    // The set is static, so a path is reported once for the whole run, whichever menu asks for it.
    if (told.insert(path).second)
      std::fprintf(stderr, "Larkspur: the page %s does not load (%s); the recorder shows it blank\n", path.c_str(),
                   error.what());
    grid->Destroy();
    delete grid;
    return nullptr;
  }
  grid->SetButtonUsable(1);
  grid->SetStylusUsable(1);
  return grid;
}

void YGUIMenu::Initialize() {
  if (!mHorizontalPageFile.empty()) {
    // A grid still held here would be overwritten and leaked, so Destroy has to come before a
    // second Initialize.
    WB_ASSERT(mHorizontalGrid == nullptr);
    mHorizontalGrid = LoadPage(mHorizontalPageFile);
    // Bit 1 stands for the horizontal page and bit 2 for the vertical one, set only after a
    // successful load. If both are named but the vertical one fails, the value is 1 and EnterScene
    // takes the horizontal case.
    if (mHorizontalGrid) mPageType |= 1;
  }
  if (!mVerticalPageFile.empty()) {
    WB_ASSERT(mVerticalGrid == nullptr);
    mVerticalGrid = LoadPage(mVerticalPageFile);
    if (mVerticalGrid) mPageType |= 2;
  }
}

void YGUIMenu::EnterScene() {
  Initialize();
  const EOrientationStatus o = DeviceOrientation();
  switch (mPageType) {
    case 3:
      SwitchDirection(o);
      break;
    case 1:
      mOrientation = o == eOrientationLandscape180 ? eOrientationLandscape180 : eOrientationLandscape;
      mHorizontal = 1;
      mCurrentPage = mHorizontalGrid;
      // Comes after mCurrentPage is set, because GetControl searches that page.
      BindControls();
      break;
    case 2:
      mHorizontal = 0;
      mOrientation = o == eOrientationPortrait180 ? eOrientationPortrait180 : eOrientationPortrait;
      mCurrentPage = mVerticalGrid;
      BindControls();
      break;
    default:
      break;
  }
  PrepareIn();
}

void YGUIMenu::SuspendScene() { mOutName.clear(); }

void YGUIMenu::ResumeScene() {
  if (mCurrentPage && mCurrentPage->GetFocusedControl()) mCurrentPage->GetFocusedControl()->MarkFocus(0);
}

void YGUIMenu::Destroy() {
  // Both grids are owned here. Clearing each slot lets Destroy run twice, and mCurrentPage is
  // merely reset since its grid is already deleted.
  for (YGUIGrid** slot : {&mVerticalGrid, &mHorizontalGrid}) {
    if (!*slot) continue;
    (*slot)->Destroy();
    delete *slot;
    *slot = nullptr;
  }
  mCurrentPage = nullptr;
}

void YGUIMenu::ExitScene() { Destroy(); }

void YGUIMenu::SetInput(int usable) {
  if (!mCurrentPage) return;
  mCurrentPage->SetButtonUsable(usable);
  mCurrentPage->SetStylusUsable(usable);
}

void YGUIMenu::PlayLoop(bool onlyWhenPresent) {
  if (!mCurrentPage) return;
  if (!onlyWhenPresent || mCurrentPage->IsAnimationExist("loop")) mCurrentPage->PlayAnime("loop");
}

void YGUIMenu::PrepareIn() {
  // Bit 1 of mTransitionMode allows the "in" animation and bit 2 the "out" one; the default 3
  // allows both. Input stays closed until Update sees the entry end. Without an entry the page
  // opens at once in EMS_Loop, passing over EMS_InJustFinish.
  if ((mTransitionMode & 1) && InBegin()) {
    SetInput(0);
    mState = YGUI::EMS_InAnime;
    return;
  }
  SetInput(1);
  PlayLoop(true);
  mState = YGUI::EMS_Loop;
}

void YGUIMenu::PrepareOut(std::string name) {
  if ((mTransitionMode & 2) && OutBegin()) {
    mState = YGUI::EMS_OutAnime;
    mOutName = name;
    return;
  }
  // State and name are in place before Out runs, so an override can already read them.
  mState = YGUI::EMS_Out;
  mOutName = name;
  Out(mOutName);
}

void YGUIMenu::SetState(YGUI::EMENUSTATE state) {
  // Asking for the current state does nothing, so a running entry is not restarted. Only
  // EMS_InAnime and EMS_Loop can be requested here; leaving goes through PrepareOut.
  if (state == mState) return;
  switch (state) {
    case YGUI::EMS_InAnime:
      // PrepareIn may replace this with EMS_Loop when there is no entry to play.
      mState = state;
      PrepareIn();
      break;
    case YGUI::EMS_Loop:
      SetInput(1);
      PlayLoop(true);
      mState = YGUI::EMS_Loop;
      break;
    default:
      WB_ASSERT(state == YGUI::EMS_InAnime || state == YGUI::EMS_Loop);
  }
}

bool YGUIMenu::InBegin() {
  if (!mCurrentPage || !mCurrentPage->IsAnimationExist("in")) return false;
  mCurrentPage->PlayAnime("in");
  return true;
}

bool YGUIMenu::OutBegin() {
  if (!mCurrentPage || !mCurrentPage->IsAnimationExist("out")) return false;
  mCurrentPage->PlayAnime("out");
  return true;
}

// A missing page counts as finished, so a transition cannot wait on it.
bool YGUIMenu::IsInEnd() { return !mCurrentPage || mCurrentPage->IsAnimeFinished(); }

bool YGUIMenu::IsOutEnd() { return !mCurrentPage || mCurrentPage->IsAnimeFinished(); }

void YGUIMenu::Update(float dt) {
  if (!mCurrentPage) return;
  // After a frame of 0.5 seconds the page advances by 0.0333, while the UpdateInAnimation and
  // UpdateOutAnimation hooks still get the full 0.5.
  const float step = dt > kMaxPageStep ? kMaxPageStep : dt;
  DealInput();
  // A derived scene may have left its page while reacting to the input.
  if (!mCurrentPage) return;
  mCurrentPage->Update(step);
  switch (mState) {
    case YGUI::EMS_InAnime:
      UpdateInAnimation(dt);
      if (IsInEnd()) {
        // Input has to be open before GiveEarlyPress, which checks the usable flags and would
        // otherwise drop the press.
        SetInput(1);
        PlayLoop(false);
        mState = YGUI::EMS_InJustFinish;
        GiveEarlyPress();
      }
      break;
    case YGUI::EMS_InJustFinish:
      mState = YGUI::EMS_Loop;
      break;
    case YGUI::EMS_OutAnime:
      UpdateOutAnimation(dt);
      if (IsOutEnd()) Out(mOutName);
      break;
    default:
      break;
  }
}

void YGUIMenu::RenderYGUI(CanvasLayer& layer) {
  RefreshPageType();
  if (mCurrentPage) mCurrentPage->Render(layer, mOrientation);
}

// Maps a screen point to page coordinates, undoing a half turn first and then a quarter turn for
// vertical pages. The touch (100, 50) becomes (380, 222) in landscape 180, (50, 380) in portrait
// and (222, 100) in portrait 180. The 64-bit steps keep the subtractions from overflowing.
Math3D::vec2 YGUIMenu::ConvertPoint(int x, int y) const {
  int64_t px = x, py = y;
  if (mOrientation == eOrientationLandscape180 || mOrientation == eOrientationPortrait180) {
    px = kScreenWidth - px;
    py = kScreenHeight - py;
  }
  if (mHorizontal) return Math3D::vec2(float(px), float(py));
  return Math3D::vec2(float(py), float(kScreenWidth - px));
}

int YGUIMenu::SwitchDirection(EOrientationStatus orientation) {
  // The page is chosen and its controls bound even when the orientation stays the same, which
  // EnterScene relies on for its first page. Only the return value tells whether it changed.
  mHorizontal = orientation == eOrientationLandscape || orientation == eOrientationLandscape180 ? 1 : 0;
  mCurrentPage = mHorizontal ? mHorizontalGrid : mVerticalGrid;
  int changed = 0;
  if (mOrientation != orientation) {
    mOrientation = orientation;
    changed = 1;
  }
  BindControls();
  return changed;
}

void YGUIMenu::RefreshPageType() {
  switch (mPageType) {
    case 3: {
      const EOrientationStatus device = DeviceOrientation();
      // A turn is followed only in EMS_Loop, so the layout does not change during a transition. It
      // is not lost, because the orientations are compared again at each render.
      if (device != mOrientation && mState == YGUI::EMS_Loop) SwitchDirection(device);
      break;
    }
    case 1:
      mOrientation = eOrientationLandscape;
      mHorizontal = 1;
      mCurrentPage = mHorizontalGrid;
      break;
    case 2:
      mOrientation = eOrientationPortrait;
      mHorizontal = 0;
      mCurrentPage = mVerticalGrid;
      break;
    default:
      break;
  }
}

void YGUIMenu::DealInput() {
  InputManager* input = InputManager::sInstancePtr();
  if (!mCurrentPage || !input) return;
  const Math3D::vec2 point = ConvertPoint(input->mTouchCurrent.x, input->mTouchCurrent.y);
  YGUIMessage message;
  message.mCategory = 0;
  message.mKey = -1;
  message.mX = static_cast<int16_t>(static_cast<int32_t>(point.x));
  message.mY = static_cast<int16_t>(static_cast<int32_t>(point.y));

  // Input is closed during the entry, so a press is only remembered here and dispatched when the
  // entry ends.
  if (mState == YGUI::EMS_InAnime) {
    KeepEarlyPress(message);
    return;
  }
  bool touched = false;
  if (mCurrentPage->IsStylusUsable()) {
    switch (input->mTouchState) {
      case InputManager::eTouchBegan:
        message.mKind = YGUIMessage::eKindTouchDown;
        break;
      case InputManager::eTouchEnded:
        message.mKind = YGUIMessage::eKindTouchUp;
        break;
      case InputManager::eTouchHeld:
        message.mKind = YGUIMessage::eKindTouchHeld;
        break;
      default:
        message.mKind = 0;
        break;
    }
    if (message.mKind != 0) {
      Dispatch(message);
      touched = true;
    }
  }
  // A dispatched touch uses up this update, so buttons are not looked at. The page is tested again
  // because the reaction to the touch may have removed it.
  if (touched || !mCurrentPage || !mCurrentPage->IsButtonUsable() || !input->mAnyNewInput) return;
  for (int slot : kButtonOrder) {
    if (input->mButtonState[slot] != InputManager::eButtonStatePressed) continue;
    message.mKind = YGUIMessage::eKindKey;
    message.mKey = slot;
    Dispatch(message);
    return;
  }
}

void YGUIMenu::KeepEarlyPress(const YGUIMessage& at) {
  InputManager* input = InputManager::sInstancePtr();
  if (!input || !KeepsEarlyPress()) return;
  // Once a touch is kept, later presses are ignored and only its end is noted.
  if (mEarly.touched) {
    if (input->mTouchState == InputManager::eTouchEnded) mEarly.released = true;
    return;
  }
  if (input->mTouchState == InputManager::eTouchBegan) {
    // A touch replaces a key kept earlier: after slot 5 and then a touch at (40, 60), the key is
    // -1 again and only the touch is given.
    mEarly = EarlyPress{true, false, at.mX, at.mY, -1};
    return;
  }
  if (mEarly.key >= 0 || !input->mAnyNewInput) return;
  for (int slot : kButtonOrder)
    if (input->mButtonState[slot] == InputManager::eButtonStatePressed) {
      mEarly.key = slot;
      return;
    }
}

// The press a child made while the page faded in is the page's first input,
// as if made the moment it opened.
void YGUIMenu::GiveEarlyPress() {
  // Copied and cleared before dispatching, so a reaction that starts another entry does not find
  // the old press.
  const EarlyPress early = mEarly;
  mEarly = EarlyPress{};
  if (!mCurrentPage) return;
  YGUIMessage message;
  message.mCategory = 0;
  message.mKey = -1;
  message.mX = early.x;
  message.mY = early.y;
  if (early.touched && mCurrentPage->IsStylusUsable()) {
    message.mKind = YGUIMessage::eKindTouchDown;
    Dispatch(message);
    // A finger still down gets no touch up here; DealInput reports its later states. The up below
    // reuses the point of the down, as the release point is not kept.
    if (!early.released || !mCurrentPage) return;
    message.mKind = YGUIMessage::eKindTouchUp;
    Dispatch(message);
  } else if (early.key >= 0 && mCurrentPage->IsButtonUsable()) {
    message.mKind = YGUIMessage::eKindKey;
    message.mKey = early.key;
    Dispatch(message);
  }
}

// The page reports every message handled, so one touch takes the whole update.
void YGUIMenu::Dispatch(YGUIMessage& message) {
  mCurrentPage->DealMessage(message);
  // Set only around this notification, so IsInputMessage is true for this one message. It must be
  // cleared afterwards, since the message lives on the caller's stack.
  mDispatchedMessage = &message;
  NotifyEventYGUI(ENET_Message, &message, mCurrentPage ? mCurrentPage->GetHandledControl() : nullptr);
  mDispatchedMessage = nullptr;
}

void YGUIMenu::PlayAnime(const std::string& name) {
  if (mCurrentPage) mCurrentPage->PlayAnime(name);
}

void YGUIMenu::PlayDelayAnime(const std::string& name) {
  if (mCurrentPage) mCurrentPage->PlayDelayAnime(name);
}

void YGUIMenu::StopCurAnime() {
  if (mCurrentPage) mCurrentPage->StopCurAnimation();
}

void YGUIMenu::EnableFuntion(EFunctionType function) {
  if (mCurrentPage) mCurrentPage->EnableFuntion(function);
}

void YGUIMenu::DisableFuntion(EFunctionType function) {
  if (mCurrentPage) mCurrentPage->DisableFuntion(function);
}

YGUIControl* YGUIMenu::GetControl(std::string name) {
  // Searches the current layout only, so a control found before SwitchDirection belongs to the
  // other grid; BindControls is the place to look it up again.
  return mCurrentPage ? mCurrentPage->GetControlByName(name) : nullptr;
}

int YGUIMenu::SetVisibleByControlName(const std::string& name, int visible) {
  YGUIControl* control = GetControl(name);
  if (!control) return 0;
  control->mVisible = visible;
  return 1;
}

void YGUIMenu::AcceptButtonInput(int accept) {
  if (mCurrentPage) mCurrentPage->SetButtonUsable(accept);
}

void YGUIMenu::AcceptStylusInput(int accept) {
  if (mCurrentPage) mCurrentPage->SetStylusUsable(accept);
}
