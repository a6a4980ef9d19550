/*
 * Declares the calls through which the rest of the player reads and changes the element tree:
 * links between elements, transforms, drawing state, rendering and lookup. The flat functions work
 * on handles, while some in namespace Xui want an XuiElement pointer that the caller has already
 * resolved. Where a call returns a status, failure is a negative number: 0x8030000a has its top
 * bit set, so as a signed 32-bit value it passes a "status < 0" test.
 */
#pragma once
#include <cstdint>

#include "Xui/Core/XUIClass.h"

struct XUIMessageRender;

// The flat interface to elements. Handles of any level are accepted; 0x8030000a
// for a handle without element. Tree answers are element-level handles.
std::int32_t XuiElementGetParent(_XUIOBJ* h, _XUIOBJ** out);
// Siblings can be walked from either end: first child and then next, or last child and then prev.
std::int32_t XuiElementGetFirstChild(_XUIOBJ* h, _XUIOBJ** out);
std::int32_t XuiElementGetLastChild(_XUIOBJ* h, _XUIOBJ** out);
std::int32_t XuiElementGetNext(_XUIOBJ* h, _XUIOBJ** out);
std::int32_t XuiElementGetPrev(_XUIOBJ* h, _XUIOBJ** out);
std::int32_t XuiElementGetChildById(_XUIOBJ* h, char const* id, _XUIOBJ** out);
// The array bounds in these parameters are not checked by the compiler, since an array parameter
// is really a pointer. The caller must supply the full 16 floats for a matrix.
std::int32_t XuiElementGetXForm(_XUIOBJ* h, float m[16]);
std::int32_t XuiElementGetFullXForm(_XUIOBJ* h, float m[16]);
std::int32_t XuiElementGetDerivedPosition(_XUIOBJ* h, float v[3]);
std::int32_t XuiElementGetPosition(_XUIOBJ* h, float v[3]);
std::int32_t XuiElementGetScale(_XUIOBJ* h, float v[3]);
std::int32_t XuiElementGetPivot(_XUIOBJ* h, float v[3]);
// Rotation takes four floats where position, scale and pivot take three, so a buffer shared
// between these calls has to be sized for four.
std::int32_t XuiElementGetRotation(_XUIOBJ* h, float q[4]);
std::int32_t XuiElementSetPosition(_XUIOBJ* h, float const v[3]);
std::int32_t XuiElementSetScale(_XUIOBJ* h, float const v[3]);
std::int32_t XuiElementSetPivot(_XUIOBJ* h, float const v[3]);
std::int32_t XuiElementSetRotation(_XUIOBJ* h, float const q[4]);
std::int32_t XuiElementSetBounds(_XUIOBJ* h, float width, float height);
std::int32_t XuiElementGetOpacity(_XUIOBJ* h, float* out);
std::int32_t XuiElementSetOpacity(_XUIOBJ* h, float opacity);
std::int32_t XuiElementGetId(_XUIOBJ* h, char const** out);
std::int32_t XuiElementSetUserData(_XUIOBJ* h, std::uint32_t data);
std::int32_t XuiElementGetUserData(_XUIOBJ* h, std::uint32_t* out);
std::int32_t XuiElementGetAnchor(_XUIOBJ* h, std::uint32_t* out);
std::int32_t XuiElementSetBlendMode(_XUIOBJ* h, std::uint32_t mode);
std::int32_t XuiElementGetBlendMode(_XUIOBJ* h, std::uint32_t* out);
std::int32_t XuiElementSetColorWriteFlags(_XUIOBJ* h, std::uint32_t flags);
std::int32_t XuiElementGetColorWriteFlags(_XUIOBJ* h, std::uint32_t* out);
std::int32_t XuiElementEnableInput(_XUIOBJ* h, std::int32_t enable);
std::int32_t XuiElementInputEnabled(_XUIOBJ* h);
std::int32_t XuiElementAddChild(_XUIOBJ* parent, _XUIOBJ* child);
// The four handles have one type, so a swapped prev and next, or parent and child, still compiles.
std::int32_t XuiElementInsertChild(_XUIOBJ* parent, _XUIOBJ* child, _XUIOBJ* prev, _XUIOBJ* next);
std::int32_t XuiElementUnlink(_XUIOBJ* h);
std::int32_t XuiElementRenderChildren(_XUIOBJ* h, XUIMessageRender* payload);
std::int32_t XuiElementBeginRender(_XUIOBJ* h);
std::int32_t XuiElementEndRender(_XUIOBJ* h);
std::int32_t XuiElementDiscardResources(_XUIOBJ* h, std::uint32_t flags);
std::int32_t XuiElementTreeDelayedInitialization(_XUIOBJ* h);
// Takes no handle, so the lock concerns the tree as a whole and not one element or subtree.
void XuiLockTree(std::int32_t lock);
std::int32_t XuiIsTreeLocked();

char const* XuiElementGetAbsPath(_XUIOBJ* h);
std::int32_t XuiElementIsVisible(_XUIOBJ* h);
std::int32_t XuiElementIsShown(_XUIOBJ* h);
std::int32_t XuiElementSetShow(_XUIOBJ* h, std::int32_t show);
std::int32_t XuiElementGetBounds(_XUIOBJ* h, float* width, float* height);

namespace Xui {
class XuiElement;

std::int32_t XuiElementAddChildNotify(_XUIOBJ* parent, _XUIOBJ* child, bool notify);
// The child comes first here, the reverse of XuiElementAddChild and XuiElementAddChildNotify.
std::int32_t XuiElementAttachToParent(_XUIOBJ* child, _XUIOBJ* parent);
std::int32_t XuiSwapOrder(XuiElement* a, XuiElement* b);

// The find functions return the handle itself and no status, so the caller gets no error code to
// tell why a search came back empty.
_XUIOBJ* XuiFindChild(_XUIOBJ* h, char const* id, _XUICLASS* cls);
_XUIOBJ* XuiFindChildWithTypeCast(_XUIOBJ* h, char const* id, _XUICLASS* cls);
_XUIOBJ* XuiFindChildAll(_XUIOBJ* h, char const* id, _XUICLASS* cls);
_XUIOBJ* XuiFindChildAllWithTypeCast(_XUIOBJ* h, char const* id, _XUICLASS* cls);
_XUIOBJ* XuiFindParent(_XUIOBJ* h, char const* id, _XUICLASS* cls);
_XUIOBJ* XuiFindParent(_XUIOBJ* h, _XUICLASS* cls);
_XUIOBJ* XuiFindSiblingByID(_XUIOBJ* h, char const* path, _XUICLASS* cls);

// Culling test of drawing elements against the context's culling block.
std::int32_t XuiIsElementVisible(XUIMessageRender* payload, _XUIOBJ* h, XuiElement* element);
// The topmost element under the point that is an instance of cls.
_XUIOBJ* XuiPickObject(float const point[2], _XUIOBJ* h, _XUICLASS* cls);
std::int32_t XuiElement_GetLocalHotPoint(XuiElement* element, float const point[2], float out[2]);

// Installs the element class among the built-in classes and the tree walks
// the core's messaging uses; call before XuiInit.
void XuiInstallElementLibrary();
}  // namespace Xui
