#pragma once
#include <cstdint>

#include "Base/Math/float/tVector.h"
#include "Xui/Core/XUIClass.h"

namespace Xui {

typedef tMath::tVector<float, 2> XuiPoint;
// The element under the point (0 when none); out receives the point as that
// element saw it.
typedef _XUIOBJ* (*XuiPointerPickFunc)(XuiPoint const& point, _XUIOBJ* root, _XUICLASS* cls, XuiPoint* out);
// Converts a point in place for an element that holds the pointer.
typedef std::int32_t (*XuiPointerTransformFunc)(XuiPoint& point, _XUIOBJ* element);

// The canvas routes touches through this pair. The page scenes install
// their camera-aware picker and transform; a null member restores the plain
// one, which sees through no camera.
void XuiSetPointerPick(XuiPointerPickFunc pick, XuiPointerTransformFunc transform);
_XUIOBJ* XuiPointerPick(XuiPoint const& point, _XUIOBJ* root, _XUICLASS* cls, XuiPoint* out);
std::int32_t XuiPointerTransform(XuiPoint& point, _XUIOBJ* element);

// The point as an object sees it, given the point its parent saw.
typedef XuiPoint (*XuiPickLocalPointFunc)(XuiPoint const& parentPoint, _XUIOBJ* object);

// The topmost shown element under the point that is of the class (or a
// canvas, group or scene, which are passed through) and wants focus,
// children last to first; hidden, transparent, disabled scenes and scenes
// in transition take their subtree out of the search. Each object is tested
// with the point as `local` (null: unchanged) makes it for that object, and
// its children with that point; out receives the found element's point.
_XUIOBJ* XuiPickObjectThrough(XuiPoint const& point, _XUIOBJ* root, _XUICLASS* cls, XuiPoint* out,
                              XuiPickLocalPointFunc local);
// The pick with every point unchanged.
_XUIOBJ* XuiPickObjectPlain(XuiPoint const& point, _XUIOBJ* root, _XUICLASS* cls, XuiPoint* out);
// Leaves the point as it is.
std::int32_t XuiTransformMousePositionPlain(XuiPoint& point, _XUIOBJ* element);

}  // namespace Xui
