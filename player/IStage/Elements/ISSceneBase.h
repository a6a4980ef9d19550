#pragma once
#include <cstdint>
#include <vector>

#include "Base/Math/float/tVector.h"
#include "Xui/Core/XUIClass.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageRender;
struct XUIMessageHittest;
struct XUIMessageTransition;

namespace IStage {

struct CollisionData;

// The scene every book page is built from. A page may hold one ISCamera
// child: it then draws its content through the camera's view and
// projection and maps touches back through them; without one it draws with
// the engine's default view and maps touches by the ratio of screen size to
// page size.
class ISSceneBase : public XuiObjectImplBase<ISSceneBase> {
 public:
  typedef tMath::tVector<float, 2> Point;

  _XUIOBJ* m_hCamera = nullptr;  // outer handle of the camera child

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISSceneBase* self, XUIMessage* message);

  // The first direct child that is a camera; a page without one keeps the
  // camera found before.
  void PefetchCamera();
  std::int32_t OnTransitionStart(XUIMessageTransition const* transition, std::int32_t& handled);
  std::int32_t OnHittest(XUIMessageHittest* hit, std::int32_t& handled);
  std::int32_t OnRender(XUIMessageRender* render, int& handled);
  // Screen pixels to page coordinates; in and out may be the same.
  std::int32_t TransformMousePosition(Point const& in, Point& out);

 private:
  std::int32_t RenderBase(XUIMessageRender* render);
};

// Appends a new shape record of every collision element under the root it
// is given (the caller owns them).
struct _ISCollisionData_Finder {
  std::vector<CollisionData*>* mShapes;
  void operator()(_XUIOBJ* element) const;
};

}  // namespace IStage

namespace Xui {

// Through the page when the element is one, else the point unchanged.
std::int32_t XuiTransformMousePosition_ISSceneBase(_XUIOBJ* element, tMath::tVector<float, 2> const& in,
                                                   tMath::tVector<float, 2>& out);
// Through the nearest page above the element (the element that holds the
// pointer); unchanged without one.
std::int32_t XuiTransformMousePosition_ISSceneWithCamera(tMath::tVector<float, 2>& point, _XUIOBJ* element);
// The canvas's pick: as the plain pick, each page testing its subtree with
// the point in its own coordinates.
_XUIOBJ* XuiPickObject_ISSceneWithCamera(tMath::tVector<float, 2> const& point, _XUIOBJ* object, _XUICLASS* wanted,
                                         tMath::tVector<float, 2>* local);

// Visits the children of root first to last, each before its own children
// when recursive; the finder sees every child's outer handle.
template <class Finder>
Finder XuiElement_ForEach(_XUIOBJ* root, Finder finder, int recursive);

}  // namespace Xui
