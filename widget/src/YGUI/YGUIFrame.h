#pragma once
#include <string>

#include "Base/EOrientationStatus.h"
#include "YGUI/IManagerResourceManually.h"

class CanvasLayer;
class YGUIAnimation;
struct YGUIMessage;

// The base of every page element: its name, place and size on the page, its
// key-frame animations (owned) and the names of its focus animations.
class YGUIFrame : public IManagerResourceManually {
 public:
  YGUIFrame() = default;
  YGUIFrame(const YGUIFrame&) = delete;
  YGUIFrame& operator=(const YGUIFrame&) = delete;

  void Initialize() override {}
  // Releases the animation.
  void Destroy() override;
  virtual ~YGUIFrame();
  virtual int Update(float dt);
  virtual void Render(CanvasLayer& layer, EOrientationStatus orientation);
  virtual bool IsAnimeFinished() const;
  // Non-zero when the message was handled.
  virtual int DealMessage(const YGUIMessage& message);

  YGUIAnimation* GetAnimation() const { return mAnimation; }
  // Takes ownership; an animation held before is released.
  void SetAnimation(YGUIAnimation* animation);
  int GetPositionX() const { return mX; }
  int GetPositionY() const { return mY; }
  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  // The animation's result while animeable and animated, else 0.
  int PlayAnime(const std::string& name);
  void StopAnime();

  std::string mName;
  YGUIAnimation* mAnimation = nullptr;
  int mAnimeable = 0;
  int mVisible = 1;
  int mX = 0;
  int mY = 0;
  int mWidth = 0;
  int mHeight = 0;
  std::string mFocusAnimation;
  std::string mFocusOffAnimation;
};
