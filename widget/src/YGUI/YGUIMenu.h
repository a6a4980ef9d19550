#pragma once
#include <string>

#include "Base/Math3D.h"
#include "Base/EOrientationStatus.h"
#include "BaseFramework/IScene.h"
#include "YGUI/YGUIEventObserver.h"
#include "YGUI/YGUIGrid.h"

class CanvasLayer;
class GameState;
class YGUIControl;
struct YGUIMessage;

namespace YGUI {
enum EMENUSTATE {
  EMS_InAnime = 0,
  EMS_InJustFinish = 1,
  EMS_Loop = 2,
  EMS_OutAnime = 3,
  EMS_Out = 4,
};
}  // namespace YGUI

// A scene that shows one page, in a horizontal layout, a vertical one or
// both, follows the device orientation, turns touches and buttons into page
// messages, and runs the page's "in", "loop" and "out" animations. It is its
// page's observer; derived scenes react in NotifyEventYGUI and draw in Render
// with RenderYGUI.
class YGUIMenu : public YGUIEventObserver, public IScene {
 public:
  // Page files under "res/UI/Page/"; either name may be empty.
  YGUIMenu(GameState* owner, const std::string& horizontalPage, const std::string& verticalPage);
  ~YGUIMenu() override;
  YGUIMenu(const YGUIMenu&) = delete;
  YGUIMenu& operator=(const YGUIMenu&) = delete;

  // A page file that cannot be loaded leaves the menu without that page, with
  // a trace; the derived scene decides what follows (GetPageType tells).
  void EnterScene() override;
  void SuspendScene() override;
  void ResumeScene() override;
  void ExitScene() override;
  void Update(float dt) override;
  virtual void BindControls() {}
  virtual void UpdateOutAnimation(float dt) { (void)dt; }
  virtual bool InBegin();
  virtual bool OutBegin();
  virtual bool IsInEnd();
  virtual bool IsOutEnd();
  virtual void UpdateInAnimation(float dt) { (void)dt; }
  virtual void Out(std::string name) { (void)name; }
  virtual int SwitchDirection(EOrientationStatus orientation);
  virtual void RefreshPageType();
  // Whether a press made while the page fades in is kept and given to the
  // page as it opens (true), or dropped.
  virtual bool KeepsEarlyPress() const { return true; }
  virtual void DealInput();

  void Initialize();
  void Destroy();
  void RenderYGUI(CanvasLayer& layer);
  Math3D::vec2 ConvertPoint(int x, int y) const;
  void PrepareIn();
  void PrepareOut(std::string name);
  void SetState(YGUI::EMENUSTATE state);
  bool IsInJustFinish() const { return mState == YGUI::EMS_InJustFinish; }
  YGUI::EMENUSTATE GetState() const { return mState; }

  void PlayAnime(const std::string& name);
  void PlayDelayAnime(const std::string& name);
  void StopCurAnime();
  void EnableFuntion(EFunctionType function);
  void DisableFuntion(EFunctionType function);
  void EnableFuncDelegate(EFunctionType function) { EnableFuntion(function); }
  void DisableFuncDelegate(EFunctionType function) { DisableFuntion(function); }
  YGUIControl* GetControl(std::string name);
  int SetVisibleByControlName(const std::string& name, int visible);
  void AcceptButtonInput(int accept);
  void AcceptStylusInput(int accept);

  // True when a type-0 notification carries the input message being
  // dispatched, false for one that names a starting animation.
  bool IsInputMessage(const void* first) const { return first && first == mDispatchedMessage; }

  int GetPageType() const { return mPageType; }
  YGUIGrid* GetCurrentPage() const { return mCurrentPage; }
  EOrientationStatus GetOrientation() const { return mOrientation; }
  int IsHorizontal() const { return mHorizontal; }

  // The page's time step is at most this long, however long the frame was.
  static constexpr float kMaxPageStep = 0.0333f;

 protected:
  GameState* mOwner;
  int mPageType = 0;
  YGUIGrid* mVerticalGrid = nullptr;
  YGUIGrid* mHorizontalGrid = nullptr;
  YGUIGrid* mCurrentPage = nullptr;
  std::string mVerticalPageFile;
  std::string mHorizontalPageFile;
  YGUI::EMENUSTATE mState = YGUI::EMS_Loop;
  std::string mOutName;
  int mHorizontal = 1;
  int mTransitionMode = 3;
  EOrientationStatus mOrientation = eOrientationLandscape;

 private:
  const YGUIMessage* mDispatchedMessage = nullptr;
  // The first press made while the page's entry plays: a touch (where, and
  // whether it has ended since) or else a button's slot.
  struct EarlyPress {
    bool touched = false, released = false;
    int16_t x = 0, y = 0;
    int key = -1;
  } mEarly;

  void Dispatch(YGUIMessage& message);
  void KeepEarlyPress(const YGUIMessage& at);
  void GiveEarlyPress();
  YGUIGrid* LoadPage(const std::string& file);
  void SetInput(int usable);
  void PlayLoop(bool onlyWhenPresent);
  EOrientationStatus DeviceOrientation() const;
};
