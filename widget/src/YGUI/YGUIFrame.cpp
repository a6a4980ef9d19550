/*
 * Owns an element's animation and passes play, stop and finished queries on to it, with do-nothing
 * defaults for updating, drawing and messages.
 */
#include "YGUI/YGUIFrame.h"

#include "YGUI/YGUIAnimation.h"

YGUIFrame::~YGUIFrame() { delete mAnimation; }

void YGUIFrame::Destroy() {
  if (mAnimation) mAnimation->Destroy();
  delete mAnimation;
  // Cleared so that the destructor's delete finds null.
  mAnimation = nullptr;
}

void YGUIFrame::SetAnimation(YGUIAnimation* animation) {
  // Setting the held animation again must not delete it.
  if (animation == mAnimation) return;
  // Only the animation goes: Destroy would release a control's pictures too.
  if (mAnimation) mAnimation->Destroy();
  delete mAnimation;
  mAnimation = animation;
}

int YGUIFrame::Update(float) { return 0; }

void YGUIFrame::Render(CanvasLayer&, EOrientationStatus) {}

// A frame that cannot animate counts as finished, so it does not hold back the page's queue.
bool YGUIFrame::IsAnimeFinished() const { return !mAnimeable || !mAnimation || mAnimation->IsAnimeFinished(); }

int YGUIFrame::DealMessage(const YGUIMessage&) { return 0; }

int YGUIFrame::PlayAnime(const std::string& name) {
  if (!mAnimeable || !mAnimation) return 0;
  return mAnimation->PlayAnime(name);
}

void YGUIFrame::StopAnime() {
  if (mAnimeable && mAnimation) mAnimation->StopAnime();
}
