#pragma once
#include <string>
#include <vector>

#include "Base/HeapList.h"
#include "Base/HeapVector.h"
#include "Base/Math3D.h"
#include "Base/EOrientationStatus.h"

namespace rapidxml {
template <class Ch>
class xml_node;
}

class CanvasLayer;
class YGUIAnimation;
class YGUIControl;
class YGUIEventObserver;
class YGUIFrame;
struct YGUIMessage;

enum EFunctionType {
  EFT_AutoUnfocus = 0,
  EFT_FocusAnime = 1,
};

// A page: its place, size and scale, its own animation, its controls in
// document order (owned; drawing and dispatch order), the keyboard focus, a
// queue of animations waiting to play, and the observer it reports to.
class YGUIGrid {
 public:
  explicit YGUIGrid(YGUIEventObserver* observer);
  virtual ~YGUIGrid();
  YGUIGrid(const YGUIGrid&) = delete;
  YGUIGrid& operator=(const YGUIGrid&) = delete;

  virtual void Initialize() {}
  // Releases the page animation and every frame.
  virtual void Destroy();
  virtual void Update(float dt);
  virtual void Render(CanvasLayer& layer, EOrientationStatus orientation);
  // Offers the message to each frame until one handles it; always 1.
  virtual int DealMessage(const YGUIMessage& message);
  virtual bool IsAnimeFinished() const;

  // Throws std::runtime_error "cannot open file PATH", or rapidxml::parse_error.
  void LoadFromXml(const std::string& path);
  // The same over a page file's bytes (parsed in a copy).
  void LoadFromMemory(const char* bytes, std::size_t size);
  void UnLoad() {}
  void AddFrame(YGUIFrame* frame);
  // The element's animation, or null (Animation sets in the element's children).
  static YGUIAnimation* CreateAnimationFromXml(rapidxml::xml_node<char>* element);

  YGUIControl* GetControlByName(const std::string& name) const;
  YGUIFrame* GetControl(int index) const;
  int GetControlNum() const { return static_cast<int>(mFrames.size()); }
  YGUIControl* GetFocusedControl() const { return mFocusedControl; }
  YGUIControl* GetHandledControl() const { return mHandledControl; }

  void SetSize(int w, int h);
  void SetOriginal(const int& ox, const int& oy);
  void SetPosition(int x, int y);
  void SetScale(const int& sx, const int& sy);
  void Set(int x, int y, const int& sx, const int& sy, const int& ox, const int& oy);
  int GetX() const { return mX; }
  int GetY() const { return mY; }
  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  const int& GetScaleX() const { return mScaleX; }
  const int& GetScaleY() const { return mScaleY; }
  int IsButtonUsable() const { return mButtonUsable; }
  int IsStylusUsable() const { return mStylusUsable; }
  void SetButtonUsable(int usable) { mButtonUsable = usable; }
  void SetStylusUsable(int usable) { mStylusUsable = usable; }
  Math3D::vec2 GetAfterScalePoint(const Math3D::vec2& p) const;
  YGUIAnimation* GetAnimation() const { return mAnimation; }

  void RequestFocus(YGUIControl* control);
  void FocusOnControlById(int id);
  void NotifyMsgIsHandled(YGUIControl& control);
  void PreUpdate(float) { mHandledControl = nullptr; }
  int DefaultDealMessage(const YGUIMessage& message);
  void EnableFuntion(EFunctionType function);
  void DisableFuntion(EFunctionType function);

  void PlayAnime(const std::string& name);
  void PlayDelayAnime(const std::string& name);
  void StopCurAnimation();
  bool IsAnimationExist(std::string name) const;
  bool UpdateAnimation();
  void SetAnimeAble(int flag);
  const std::string& GetCurrentAnimation() const { return mCurrentAnimation; }
  std::size_t GetQueuedAnimationNum() const { return mQueuedAnimations.size(); }

  // Set after an orientation switch: every control recomputes its look on the
  // next update; the first picture that rebuilds clears it.
  int mRefresh = 0;

 private:
  void Notify(int type, void* first, void* second);
  void RefreshRenderRects();
  void BuildFromRoot(rapidxml::xml_node<char>* root);
  bool NothingPlays() const;

  int mWidth = 0;
  int mHeight = 0;
  int mX = 0;
  int mY = 0;
  int mScaleX = 4096;
  int mScaleY = 4096;
  int mOriginX = 2048;
  int mOriginY = 2048;
  YGUIAnimation* mAnimation = nullptr;
  int mButtonUsable = 1;
  int mStylusUsable = 1;
  YGUIEventObserver* mObserver;
  HeapVector<YGUIFrame*> mFrames;
  YGUIControl* mFocusedControl = nullptr;
  HeapList<std::string> mQueuedAnimations;
  std::string mCurrentAnimation;
  YGUIControl* mHandledControl = nullptr;
  int mAutoUnfocus = 0;
  int mFocusAnime = 1;
};
