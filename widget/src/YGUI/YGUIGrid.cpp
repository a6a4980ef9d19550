/*
 * Builds a page from XML, then updates, draws and sends messages to its frames while it manages
 * the focus and a queue of animations. Loading parses a private copy of the bytes and has
 * BuildFromRoot create the controls. A focus change queues animation names, and Update starts the
 * next one once nothing plays, then takes over the page animation's scale before the frames
 * recompute their rectangles. mHandledControl holds the first control to report a message since it
 * was last cleared. Releasing the frames and the animation is Destroy's job, which the defaulted
 * destructor does not call.
 */
#include "YGUI/YGUIGrid.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "YGUI/YGUIAnimation.h"
#include "YGUI/YGUIControl.h"
#include "YGUI/YGUIEventObserver.h"
#include "YGUI/YGUIFixedPoint.h"
#include "YGUI/YGUIImage.h"
#include "YGUI/YGUIImageButton.h"
#include "YGUI/YGUILabel.h"
#include "YGUI/YGUIMessage.h"
#include "YGUI/YGUIPageXml.h"

namespace {

const char* const kTextureFolder = "res/UI/UITexture/";

}  // namespace

YGUIGrid::YGUIGrid(YGUIEventObserver* observer) : mObserver(observer) {}

YGUIGrid::~YGUIGrid() = default;

void YGUIGrid::Notify(int type, void* first, void* second) {
  if (mObserver) mObserver->NotifyEventYGUI(static_cast<ENotifyEventType>(type), first, second);
}

void YGUIGrid::Destroy() {
  if (mAnimation) mAnimation->Destroy();
  delete mAnimation;
  mAnimation = nullptr;
  for (YGUIFrame* frame : mFrames) {
    frame->Destroy();
    delete frame;
  }
  mFrames.clear();
  // Both pointers may refer to frames that were just deleted.
  mFocusedControl = nullptr;
  mHandledControl = nullptr;
}

void YGUIGrid::LoadFromXml(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw std::runtime_error("cannot open file " + path);
  std::vector<char> bytes;
  char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(file);
  LoadFromMemory(bytes.data(), bytes.size());
}

void YGUIGrid::LoadFromMemory(const char* bytes, std::size_t size) {
  // The parser stops at a NUL: what follows would be lost unsaid.
  if (size && std::memchr(bytes, 0, size)) throw std::runtime_error("it holds a NUL byte");
  // rapidxml parses in place, writing into the text and needing a closing NUL. It works on this
  // copy, which must outlive the document because the nodes point into it.
  std::vector<char> text(bytes, bytes + size);
  text.push_back('\0');
  // rapidxml recurses into nested elements, so the nesting has to be checked before parse runs.
  YGUIPageXml::CheckNesting(text.data());
  rapidxml::xml_document<char> document;
  document.parse<0>(text.data());
  rapidxml::xml_node<char>* root = document.first_node();
  while (root && root->type() != rapidxml::node_element) root = root->next_sibling();
  if (!root) throw std::runtime_error(size == 0 ? "it is empty" : "it holds no element");
  BuildFromRoot(root);
}

YGUIAnimation* YGUIGrid::CreateAnimationFromXml(rapidxml::xml_node<char>* element) {
  return YGUIPageXml::CreateAnimation(element);
}

void YGUIGrid::BuildFromRoot(rapidxml::xml_node<char>* root) {
  using YGUIPageXml::Attribute;
  using YGUIPageXml::IntAttribute;
  // When the root yields no animation, the page keeps the one it had.
  if (YGUIAnimation* animation = CreateAnimationFromXml(root)) {
    if (mAnimation) mAnimation->Destroy();
    delete mAnimation;
    mAnimation = animation;
  }
  // These are set before the loop because each control reads the page's position as it is
  // constructed and placed.
  mX = IntAttribute(root, "x", 0);
  mY = IntAttribute(root, "y", 0);
  mWidth = IntAttribute(root, "Width", 0);
  mHeight = IntAttribute(root, "Height", 0);

  // Controls are appended, so loading twice without Destroy keeps the earlier ones in front.
  for (rapidxml::xml_node<char>* element = root->first_node(); element; element = element->next_sibling()) {
    if (element->type() != rapidxml::node_element) continue;
    const std::string kind(element->name(), element->name_size());
    YGUIControl* control = nullptr;
    YGUIImageButton* button = nullptr;
    YGUIImage* image = nullptr;
    YGUILabel* label = nullptr;
    if (kind == "ImageButton") {
      control = button = new YGUIImageButton(*this);
    } else if (kind == "Image") {
      control = image = new YGUIImage(*this);
    } else if (kind == "Label") {
      control = label = new YGUILabel(*this);
    } else {
      continue;  // "TextButton", "AnimationSet" and anything else make no control
    }
    control->Initialize();
    control->mId = IntAttribute(element, "Id", -1);
    control->SetPosition(IntAttribute(element, "x", 0), IntAttribute(element, "y", 0));
    control->SetSize(IntAttribute(element, "Width", 0), IntAttribute(element, "Height", 0));
    control->mNavigation.mUp = IntAttribute(element, "NavUp", -1);
    control->mNavigation.mDown = IntAttribute(element, "NavDown", -1);
    control->mNavigation.mLeft = IntAttribute(element, "NavLeft", -1);
    control->mNavigation.mRight = IntAttribute(element, "NavRight", -1);
    control->mName = Attribute(element, "Name");
    if (button) {
      button->mFocusAnimation = Attribute(element, "FocusAnimation");
      button->mFocusOffAnimation = Attribute(element, "FocusOffAnimation");
      button->SetNormalImage(Attribute(element, "NormalBackground"), kTextureFolder);
      button->SetFocusImage(Attribute(element, "SelectedBackground"), kTextureFolder);
      const std::string disabled = Attribute(element, "FocusBackground");
      if (!disabled.empty()) button->SetDisableImage(disabled, kTextureFolder);
    } else if (image) {
      image->SetImage(Attribute(element, "NormalBackground"));
      const std::string role = Attribute(element, "Role");
      if (!role.empty()) image->SetRole(YGUIFixedPoint::ParseInt(role.c_str()));
    } else if (label) {
      label->SetContent(Attribute(element, "Content"));
    }
    control->SetAnimation(CreateAnimationFromXml(element));
    AddFrame(control);
  }
}

void YGUIGrid::AddFrame(YGUIFrame* frame) { mFrames.push_back(frame); }

YGUIControl* YGUIGrid::GetControlByName(const std::string& name) const {
  for (YGUIFrame* frame : mFrames) {
    YGUIControl* control = dynamic_cast<YGUIControl*>(frame);
    if (control && control->mName == name) return control;
  }
  return nullptr;
}

// An index below 1 gives the first frame and one past the end gives null: with three frames, -2
// and 0 give the first, 2 the last and 3 null.
YGUIFrame* YGUIGrid::GetControl(int index) const {
  if (index < 1) return mFrames.empty() ? nullptr : mFrames.front();
  return std::size_t(index) < mFrames.size() ? mFrames[std::size_t(index)] : nullptr;
}

void YGUIGrid::SetSize(int w, int h) {
  mWidth = w;
  mHeight = h;
}

// Unlike SetScale, this leaves the rectangles alone until something recomputes them, such as the
// next Update.
void YGUIGrid::SetOriginal(const int& ox, const int& oy) {
  mOriginX = ox;
  mOriginY = oy;
}

void YGUIGrid::RefreshRenderRects() {
  for (YGUIFrame* frame : mFrames)
    if (YGUIControl* control = dynamic_cast<YGUIControl*>(frame)) control->SetRenderRect();
}

void YGUIGrid::SetPosition(int x, int y) {
  mX = x;
  mY = y;
  RefreshRenderRects();
}

void YGUIGrid::SetScale(const int& sx, const int& sy) {
  mScaleX = sx;
  mScaleY = sy;
  RefreshRenderRects();
}

void YGUIGrid::Set(int x, int y, const int& sx, const int& sy, const int& ox, const int& oy) {
  mX = x;
  mY = y;
  mScaleX = sx;
  mScaleY = sy;
  mOriginX = ox;
  mOriginY = oy;
  RefreshRenderRects();
}

// Scales a point about the page's origin point. With mX 0, mWidth 200 and mOriginX 2048 that point
// is at 100; at a scale of 8192, x = 130 lies 30 away and lands on 100 + 60 = 160.
Math3D::vec2 YGUIGrid::GetAfterScalePoint(const Math3D::vec2& p) const {
  const int64_t cx = int64_t(mX) + YGUIFixedPoint::Mul(mWidth, mOriginX);
  const int64_t cy = int64_t(mY) + YGUIFixedPoint::Mul(mHeight, mOriginY);
  auto axis = [](int64_t c, float v, int s) {
    // Holding the distance to the int range keeps its product with the scale within 64 bits.
    const int64_t d = YGUIFixedPoint::Clamp(int64_t(double(v) - double(c)));
    return float(c + YGUIFixedPoint::Mul(d, s));
  };
  return Math3D::vec2(axis(cx, p.x, mScaleX), axis(cy, p.y, mScaleY));
}

// Null takes the focus away without giving it to another control. The focus-off name is queued
// ahead of the new control's focus name, so it plays first.
void YGUIGrid::RequestFocus(YGUIControl* control) {
  if (control == mFocusedControl) return;
  // Checked before the old control is touched, so a refused request leaves the focus where it was.
  if (control && !control->IsFocusable()) return;
  if (YGUIControl* old = mFocusedControl) {
    old->MarkFocus(0);
    Notify(ENET_FocusOut, old, nullptr);
    if (mFocusAnime) PlayDelayAnime(old->mFocusOffAnimation);
    mFocusedControl = nullptr;
  }
  if (control) {
    control->MarkFocus(1);
    if (mFocusAnime) PlayDelayAnime(control->mFocusAnimation);
    // Set before the notice, so an observer asking for the focused control gets the new one;
    // during ENET_FocusOut it still gets the old one.
    mFocusedControl = control;
    Notify(ENET_FocusIn, control, nullptr);
  }
}

// Takes the first focusable match in document order. A control with the same id that cannot take
// the focus is passed over, and without a match the focus stays.
void YGUIGrid::FocusOnControlById(int id) {
  if (mFocusedControl && mFocusedControl->mId == id) return;
  for (YGUIFrame* frame : mFrames) {
    YGUIControl* control = dynamic_cast<YGUIControl*>(frame);
    if (control && control->mId == id && control->IsFocusable()) {
      RequestFocus(control);
      return;
    }
  }
}

void YGUIGrid::NotifyMsgIsHandled(YGUIControl& control) {
  if (!mHandledControl) mHandledControl = &control;
}

int YGUIGrid::DealMessage(const YGUIMessage& message) {
  for (YGUIFrame* frame : mFrames)
    if (frame->DealMessage(message)) return 1;
  // Reached only when no frame took the message; the page then drops its focus if mAutoUnfocus is
  // set.
  return DefaultDealMessage(message);
}

int YGUIGrid::DefaultDealMessage(const YGUIMessage&) {
  if (mAutoUnfocus) RequestFocus(nullptr);
  return 1;
}

void YGUIGrid::EnableFuntion(EFunctionType function) {
  if (function == EFT_AutoUnfocus) mAutoUnfocus = 1;
  if (function == EFT_FocusAnime) mFocusAnime = 1;
}

void YGUIGrid::DisableFuntion(EFunctionType function) {
  if (function == EFT_AutoUnfocus) mAutoUnfocus = 0;
  if (function == EFT_FocusAnime) mFocusAnime = 0;
}

void YGUIGrid::PlayAnime(const std::string& name) {
  if (mAnimation) mAnimation->PlayAnime(name);
  for (YGUIFrame* frame : mFrames) {
    if (frame->mAnimeable) frame->PlayAnime(name);
    Notify(ENET_Message, const_cast<std::string*>(&name), nullptr);
    mCurrentAnimation = name;
  }
}

void YGUIGrid::PlayDelayAnime(const std::string& name) { mQueuedAnimations.push_back(name); }

void YGUIGrid::StopCurAnimation() {
  for (YGUIFrame* frame : mFrames) frame->StopAnime();
}

bool YGUIGrid::IsAnimationExist(std::string name) const {
  if (mAnimation && mAnimation->IsAnimationExist(name)) return true;
  for (const YGUIFrame* frame : mFrames)
    if (frame->mAnimation && frame->mAnimation->IsAnimationExist(name)) return true;
  return false;
}

bool YGUIGrid::NothingPlays() const {
  if (mAnimation && !mAnimation->IsAnimeFinished()) return false;
  for (const YGUIFrame* frame : mFrames)
    if (!frame->IsAnimeFinished()) return false;
  return true;
}

bool YGUIGrid::IsAnimeFinished() const { return NothingPlays(); }

bool YGUIGrid::UpdateAnimation() {
  if (!IsAnimeFinished()) return false;
  // Sent on every call while nothing plays, with an empty name once the finished one has been
  // cleared. The pointer refers to a member that is cleared next, so an observer must copy the
  // name to keep it.
  Notify(ENET_AnimeFinish, &mCurrentAnimation, nullptr);
  mCurrentAnimation.clear();
  return true;
}

// The page's own animation is not affected. A frame given 0 stops advancing.
void YGUIGrid::SetAnimeAble(int flag) {
  for (YGUIFrame* frame : mFrames) frame->mAnimeable = flag;
}

void YGUIGrid::Update(float dt) {
  // A caller has to read the handled control between sending messages and the next update.
  mHandledControl = nullptr;
  if (UpdateAnimation() && !mQueuedAnimations.empty()) {
    // The name leaves the queue before it plays: playing may queue further names.
    const std::string name = mQueuedAnimations.front();
    mQueuedAnimations.pop_front();
    PlayAnime(name);
  }
  if (mAnimation) {
    mAnimation->Update(dt);
    if (const YGUIAnimeFrame* frame = mAnimation->GetCurrentFrame()) {
      // While the animation gives a frame, its scale replaces the one from SetScale. The frames
      // update afterwards because their rectangles depend on it.
      mScaleX = frame->mScaleX;
      mScaleY = frame->mScaleY;
    }
  }
  for (YGUIFrame* frame : mFrames) frame->Update(dt);
}

void YGUIGrid::Render(CanvasLayer& layer, EOrientationStatus orientation) {
  for (YGUIFrame* frame : mFrames)
    if (frame->mVisible) frame->Render(layer, orientation);
}
