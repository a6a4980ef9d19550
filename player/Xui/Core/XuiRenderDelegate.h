#pragma once
#include <cstdint>

struct XUIMessageRender;

// A bound render callback: an object and a member function taking the render
// payload and the handled flag. Empty when mFunction is null.
struct XuiRenderDelegate {
  typedef std::int32_t (*Thunk)(void* object, XUIMessageRender* render, int& handled);

  void* mObject = nullptr;
  Thunk mFunction = nullptr;
  // Set for a callback that touches GL only through the world matrix, the
  // colour stack, the blend mode and the texture drawing of XuiRender.h, and
  // reaches other callbacks only through XuiInvokeRender: the quads it draws
  // may wait to be drawn with the next ones.
  bool mQuadsOnly = false;
  // Set for a callback that draws only from its object's state and its
  // children, each change of which marks the scene (Base/StillScene.h):
  // a frame after which nothing was marked need not call it again.
  bool mTracked = false;

  XuiRenderDelegate QuadsOnly() const {
    XuiRenderDelegate d = *this;
    d.mQuadsOnly = true;
    return d;
  }
  XuiRenderDelegate Tracked() const {
    XuiRenderDelegate d = *this;
    d.mTracked = true;
    return d;
  }

  bool IsEmpty() const { return mFunction == nullptr; }
  std::int32_t operator()(XUIMessageRender* render, int& handled) const { return mFunction(mObject, render, handled); }

  template <class T, std::int32_t (T::*Member)(XUIMessageRender*, int&)>
  static XuiRenderDelegate Bind(T* object) {
    XuiRenderDelegate d;
    d.mObject = object;
    d.mFunction = [](void* o, XUIMessageRender* render, int& handled) {
      return (static_cast<T*>(o)->*Member)(render, handled);
    };
    return d;
  }
};
