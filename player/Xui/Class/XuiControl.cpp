/*
 * Answers a control's messages and properties and keeps its look in a separate element tree, the
 * visual, held in m_hVisual. XM_INIT_RESOURCES clones that tree; before then the setters mostly
 * record values, and ReloadVisual later pushes the recorded text and image into the presenters.
 * State changes travel as XM_PLAY_VISUAL to the outer handle and end in a named frame range played
 * on the visual's timeline. Rendering draws the visual under the control's own matrix and opacity.
 * Textures belong to m_cache, so m_pCurrentTexture must be dropped whenever the cache is emptied.
 */
#include "Xui/Class/XuiControl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "Base/Math/float/tMath.h"
#include "Base/ScreenSize.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "Base/tStringID.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/RHI.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiImageCaching.h"
#include "Xui/Class/XuiImagePresenter.h"
#include "Xui/Class/XuiPropDefaults.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Class/XuiTextPresenter.h"
#include "Xui/Class/XuiVisual.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiStandardNamedFrames.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"
#include "Xui/XuiFocus.h"
#include "Xui/XuiQuadBatch.h"
#include "Xui/XuiRender.h"

namespace Xui {

namespace {

typedef tStringID<char, 1, 512> XuiName;

constexpr char kNoVisual[] = "<no visual>";

char const* OrNull(char const* text) { return text ? text : XuiName::s_NullString; }

// Two nulls match, but null and an empty text do not. Equal pointers skip the character
// comparison.
bool SameText(char const* a, char const* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

XuiControl* Self(void* instance) { return static_cast<XuiControl*>(instance); }

XuiElement* ElementOf(XuiControl const* c) { return XuiElementFromHandle(c->m_hObj); }

// A failed send counts as hidden, so callers need not tell an unreachable element from a hidden
// one.
bool IsShown(_XUIOBJ* h) {
  XUIMessage message;
  XUIMessageShowState shown;
  XuiMessageShowState(&message, &shown, XM_GET_SHOW_STATE, 0);
  return XuiSendMessage(h, &message) >= 0 && shown.bShow;
}

// Sends one message without payload to the outer handle.
std::int32_t Tell(_XUIOBJ* h, std::uint32_t id, void* payload = nullptr, std::uint32_t size = 0) {
  XUIMessage message;
  XuiMessage(&message, id);
  message.pvData = payload;
  message.cbData = size;
  return XuiSendMessage(XuiGetOuter(h), &message);
}

// Goes to the outer handle rather than straight to the play function, so that a class built on the
// control, as XuiCheckbox is, can choose the range itself.
std::int32_t PlayVisualMessage(XuiControl* self, std::uint32_t focusChange, std::uint32_t gaining) {
  XUIMessage message;
  XUIMessagePlayVisual payload;
  XuiMessagePlayVisual(&message, &payload, focusChange, gaining);
  return XuiSendMessage(XuiGetOuter(self->m_hObj), &message);
}

XUITimeline* VisualTimeline(_XUIOBJ* visual) {
  XUITimeline* timeline = nullptr;
  if (!visual || XuiElementGetTimeline(visual, &timeline) < 0) return nullptr;
  return timeline;
}

// Runs f on the control behind h. The caller picks the refusal code, because the handle functions
// below differ in the error they return for something that is no control.
template <class F>
std::int32_t WithControl(_XUIOBJ* h, std::int32_t refusal, F&& f) {
  XuiControl* c = XuiControlFromHandle(h);
  return c ? f(c) : refusal;
}

}  // namespace

// The names start at the shared s_EmptyString pointer itself. XuiControl_SetVisual and
// XuiControlGetNavigation compare against that pointer to tell that nothing has been set yet.
XuiControl::XuiControl()
    : ClassOverride(XuiName::s_EmptyString), Visual(XuiName::s_EmptyString), ImagePath(XuiName::s_EmptyString) {
  for (char const*& id : Nav) id = XuiName::s_EmptyString;
}

XuiControl* XuiControlFromHandle(_XUIOBJ* h) {
  _XUIOBJ* level = XuiDynamicCast(h, XuiControl::s_hClass);
  void* instance = nullptr;
  if (!level || XuiObjectFromHandle(level, &instance) < 0) return nullptr;
  return static_cast<XuiControl*>(instance);
}

XUIElementPropDef const* XuiControl::_GetPropDef(unsigned long* count) {
  typedef XuiControl C;
  // The six Nav rows address elements of one array, so each offset is the array's plus direction
  // times pointer size: NavLeft, direction 2, lies two pointers past its start.
  std::uint32_t const nav = XuiPropOffset(&C::Nav);
  std::uint32_t const step = sizeof(char const*);
  static XUIElementPropDef rows[12] = {
      XuiPropRow<C>("ClassOverride", kXUIPropValTypeString, XuiPropOffset(&C::ClassOverride), XuiDefault_EmptyString(),
                    0, "lineedit string"),
      XuiPropRow<C>("Enabled", kXUIPropValTypeBool, XuiPropOffset(&C::Enabled), XuiDefault_True(), 0, "checkbox bool"),
      XuiPropRow<C>("ImagePath", kXUIPropValTypeString, XuiPropOffset(&C::ImagePath), XuiDefault_EmptyString(),
                    kXUIPropDefFlagFilePath, "pathedit string image"),
      XuiPropRow<C>("NavDown", kXUIPropValTypeString, nav + XUI_CONTROL_NAVIGATE_DOWN * step, XuiDefault_EmptyString(),
                    0, "combobox string nav"),
      XuiPropRow<C>("NavLeft", kXUIPropValTypeString, nav + XUI_CONTROL_NAVIGATE_LEFT * step, XuiDefault_EmptyString(),
                    0, "combobox string nav"),
      XuiPropRow<C>("NavRight", kXUIPropValTypeString, nav + XUI_CONTROL_NAVIGATE_RIGHT * step,
                    XuiDefault_EmptyString(), 0, "combobox string nav"),
      XuiPropRow<C>("NavTabBackward", kXUIPropValTypeString, nav + XUI_CONTROL_NAVIGATE_TABBACKWARD * step,
                    XuiDefault_EmptyString(), 0, "combobox string nav"),
      XuiPropRow<C>("NavTabForward", kXUIPropValTypeString, nav + XUI_CONTROL_NAVIGATE_TABFORWARD * step,
                    XuiDefault_EmptyString(), 0, "combobox string nav"),
      XuiPropRow<C>("NavUp", kXUIPropValTypeString, nav + XUI_CONTROL_NAVIGATE_UP * step, XuiDefault_EmptyString(), 0,
                    "combobox string nav"),
      XuiPropRow<C>("Text", kXUIPropValTypeString, XuiPropOffset(&C::Text), XuiDefault_EmptyString(),
                    kXUIPropDefFlagLibraryString, "textedit string"),
      XuiPropRow<C>("UnfocusedInput", kXUIPropValTypeBool, XuiPropOffset(&C::UnfocusedInput), XuiDefault_False(), 0,
                    "checkbox bool"),
      XuiPropRow<C>("Visual", kXUIPropValTypeString, XuiPropOffset(&C::Visual), XuiDefault_EmptyString(), 0,
                    "combobox string enum"),
  };
  // Accessors are attached by the position in which the rows are written above (2 ImagePath, 9
  // Text, 11 Visual), so this must happen before the sort moves them, and a row added above shifts
  // these numbers. The static makes it run once. Text needs both accessors because its field is a
  // std::string, not a plain character pointer.
  static bool const prepared = [] {
    rows[2].mSetter = &XuiControl_SetImagePath;
    rows[9].mGetter = &XuiControl_GetText;
    rows[9].mSetter = &XuiControl_SetText;
    rows[11].mSetter = &XuiControl_SetVisual;
    XuiSortPropDefTable(rows, 12);
    return true;
  }();
  (void)prepared;
  if (count) *count = 12;
  return rows;
}

std::int32_t XuiControl::OnCreate() {
  XuiRenderDelegate delegate = XuiRenderDelegate::Bind<XuiControl, &XuiControl::OnRender>(this).QuadsOnly().Tracked();
  XuiSetRenderDelegate(m_hObj, &delegate);
  // Cleared before the defaults are applied: with no visual, SetText and SetImage have no
  // presenters to reach, so a default can only be recorded.
  m_hVisual = nullptr;
  m_pCurrentTexture = nullptr;
  unsigned long count = 0;
  XUIElementPropDef const* rows = _GetPropDef(&count);
  XuiApplyPropDefaults(this, rows, count);
  return XUI_S_OK;
}

// ---- property accessors ----

std::int32_t XuiControl_GetText(std::uint32_t, void* instance, XUIElementPropVal* out) {
  return XUIElementPropVal_SetString(out, Self(instance)->Text.c_str());
}

std::int32_t XuiControl_SetText(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  if (value->mType != kXUIPropValTypeString) return XUI_E_PROPERTY_TYPE;
  Self(instance)->SetText(value->mString);
  return XUI_S_OK;
}

std::int32_t XuiControl_SetVisual(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  if (value->mType != kXUIPropValTypeString) return XUI_E_PROPERTY_TYPE;
  XuiControl* self = Self(instance);
  // While the object is built only the name is recorded: the visual comes
  // with the resources.
  if (self->Visual == XuiName::s_EmptyString) {
    self->Visual = XuiName::AddString(value->mString);
    return XUI_S_OK;
  }
  // A name was recorded earlier, so this one swaps the visual at once instead of waiting for the
  // resources.
  XuiControlSetVisual(self->m_hObj, value->mString ? value->mString : "");
  return XUI_S_OK;
}

std::int32_t XuiControl_SetImagePath(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  if (value->mType != kXUIPropValTypeString) return XUI_E_PROPERTY_TYPE;
  XuiControl* self = Self(instance);
  char const* text = value->mString ? value->mString : "";
  // Compared before ImagePath is overwritten, since afterwards the two would match. Setting the
  // same path again therefore does not touch the presenters.
  bool const changed = !SameText(self->ImagePath, text);
  self->ImagePath = XuiName::AddString(text);
  if (!changed) return XUI_S_OK;
  // Without a base path the new name is only kept; ReloadVisual and OnInitResources push it later.
  if (char const* base = XuiBubbleBasePath(self->m_hObj)) self->SetImage(base, self->ImagePath, 0);
  return XUI_S_OK;
}

std::int32_t XuiControlSetVisual(_XUIOBJ* h, char const* name) {
  XuiControl* self = XuiControlFromHandle(h);
  if (!self) return XUI_E_INVALID_HANDLE;
  if (SameText(self->Visual, name)) return XUI_S_OK;
  // ReloadVisual passes on only the control's handle, no name, so the new name has to be stored
  // first.
  self->Visual = XuiName::AddString(name);
  self->ReloadVisual();
  XuiControlPlayStandardVisual(self->m_hObj);
  // Read after the reload, which puts kNoVisual in Visual when the clone succeeded but produced
  // nothing. Listeners then get that name instead of the requested one.
  XUIVisualChanged changed{self->Visual};
  Tell(self->m_hObj, XM_VISUAL_CHANGED, &changed, 4);
  return XUI_S_OK;
}

// ---- text, images and the visual ----

void XuiControl::SetText(char const* text) {
  Text = text ? text : "";
  // The text is already stored, so a control without a visual loses nothing: ReloadVisual pushes
  // it once there is one.
  if (!m_hVisual) return;
  XuiElement* visual = XuiElementFromHandle(m_hVisual);
  // Only direct children of the visual are searched. A text presenter nested deeper does not
  // receive the text.
  for (XuiElement* c = visual ? visual->m_pFirstChild : nullptr; c; c = c->m_pNext) {
    _XUIOBJ* presenter = XuiDynamicCast(c->m_hObj, XuiTextPresenter::s_hClass);
    void* instance = nullptr;
    if (presenter && XuiObjectFromHandle(presenter, &instance) >= 0 && instance) {
      static_cast<XuiTextPresenter*>(instance)->SetText(Text.c_str());
    }
  }
}

// Works in two modes. With cacheOnly set it loads the file into m_cache and shows nothing;
// otherwise it gives the texture to every image presenter directly under the visual. Both need a
// visual and a file name.
void XuiControl::SetImage(char const* base, char const* file, std::int32_t cacheOnly) {
  if (!file || !m_hVisual) return;
  std::string const key = file;
  if (cacheOnly) {
    if (m_cache.Find(key)) return;
    if (XuiTexture* texture = XuiLoadElementTexture(m_hObj, base, file, "XuiControl::SetImage")) {
      // The cache owns what it accepts. When it refuses the texture, ownership stays here and it
      // has to be released.
      if (!m_cache.Add(key, texture)) XuiReleaseTexture(texture);
    }
    return;
  }
  XuiElement* visual = XuiElementFromHandle(m_hVisual);
  for (XuiElement* c = visual ? visual->m_pFirstChild : nullptr; c; c = c->m_pNext) {
    _XUIOBJ* level = XuiDynamicCast(c->m_hObj, XuiImagePresenter::s_hClass);
    void* instance = nullptr;
    if (!level || XuiObjectFromHandle(level, &instance) < 0 || !instance) continue;
    // Loading waits until a presenter is found, so a visual without image presenters loads
    // nothing. With two presenters the first one loads and caches the texture, and the second
    // finds it here.
    if (XuiTexture* cached = m_cache.Find(key)) {
      m_pCurrentTexture = cached;
    } else if (XuiTexture* texture = XuiLoadElementTexture(m_hObj, base, file, "XuiImage::SetImage")) {
      m_pCurrentTexture = texture;
      m_cache.Add(key, texture);
    }
    // Null when no load has succeeded since the pointer was last reset; the presenter then keeps
    // what it has.
    if (m_pCurrentTexture) static_cast<XuiImagePresenter*>(instance)->SetImage(m_pCurrentTexture);
  }
}

void XuiControl::CacheAllImage() {
  if (!m_hVisual || !XuiIsCachingImageEnable()) return;
  // Dropped before the cache is emptied, because the cache owns the texture it points to.
  m_pCurrentTexture = nullptr;
  m_cache.Clear();
  char const* base = XuiBubbleBasePath(m_hObj);
  // Fills the cache with the images named by the control's timeline, so that a later SetImage for
  // one of them finds it without loading. The control's own image follows below.
  XuiPreloadTimelineImages(m_hObj, [&](char const* file) { SetImage(base, file, 1); });
  SetImage(base, OrNull(ImagePath), 1);
}

std::int32_t XuiControl::ReloadVisual() {
  // A negative status returns before any text, image or name is touched. Success can still leave
  // m_hVisual null, which the else branch records by name.
  std::int32_t const status = XuiCloneVisualFromControl(m_hObj, &m_hVisual);
  if (status < 0) return status;
  if (m_hVisual) {
    // Links the separate tree back to its control, by the outer handle and not the control level.
    if (XuiVisual* visual = XuiVisualFromHandle(m_hVisual)) visual->m_hOwner = XuiGetOuter(m_hObj);
    char const* base = XuiBubbleBasePath(m_hObj);
    SetImage(base, OrNull(ImagePath), 0);
    // SetText assigns to Text, so it is given a copy rather than a pointer into the string being
    // assigned.
    std::string const text = Text;
    SetText(text.c_str());
    // A fresh visual has played nothing yet, so it is started in the range that fits the current
    // Enabled value.
    XuiControlPlayStandardVisual(m_hObj);
  } else {
    Visual = XuiName::AddString(kNoVisual);
  }
  return status;
}

void XuiControl::DestroyVisual() {
  if (m_hVisual) XuiDestroyObject(m_hVisual);
  m_hVisual = nullptr;
  // The visual's presenters showed it; the cache still owns it.
  m_pCurrentTexture = nullptr;
}

void XuiControl::SetNavigation(XUI_CONTROL_NAVIGATE direction, char const* id) {
  // The direction is unsigned, so one comparison covers the whole range: 0 to 5 are stored, 6 and
  // above are ignored.
  if (direction < kXuiControlNavigateCount) Nav[direction] = XuiName::AddString(id);
}

char const* XuiControl::GetNavigation(XUI_CONTROL_NAVIGATE direction) const {
  return direction < kXuiControlNavigateCount ? Nav[direction] : nullptr;
}

// ---- messages ----

std::int32_t XuiControl::OnHittest(XUIMessageHittest* hit) {
  if (!hit) return XUI_S_OK;
  hit->bHit = 0;
  XuiElement* e = ElementOf(this);
  float const point[2] = {hit->x, hit->y};
  float local[2];
  XuiElement_GetLocalHotPoint(e, point, local);
  // Both edges belong to the box: with a Width of 100, local x values 0 and 100 are inside and
  // 100.5 is outside.
  if (local[0] < 0 || local[0] > e->Width || local[1] < 0 || local[1] > e->Height) return XUI_S_OK;
  if (!e->EnableEffects || !m_hVisual) {
    hit->bHit = 1;
    return XUI_S_OK;
  }
  XUIMessage message;
  XUIMessageHittest probe;
  // The visual gets the point as it arrived, not the local one, because it converts coordinates
  // for its own elements.
  XuiMessageHittest(&message, &probe, hit->x, hit->y);
  std::int32_t const status = XuiSendMessage(XuiGetOuter(m_hVisual), &message);
  if (status < 0) return status;
  hit->bHit = probe.bHit;
  return XUI_S_OK;
}

// Plays the focus visual only when the control is shown, but bubbles the notification in either
// case, so parents also hear about a hidden control.
std::int32_t XuiControl::OnSetFocus(_XUIOBJ* other, bool gaining) {
  if (IsShown(m_hObj)) PlayVisualMessage(this, 1, gaining ? 1 : 0);
  XUIMessage message;
  XuiMessage(&message, XM_NOTIFY);
  XUINotifyFocus focus{other};
  XUINotify notify{gaining ? XUI_NOTIFY_SET_FOCUS : XUI_NOTIFY_KILL_FOCUS, m_hObj, 4, &focus};
  message.pvData = &notify;
  message.cbData = 16;
  return XuiBubbleMessage(XuiGetOuter(m_hObj), &message);
}

std::int32_t XuiControl::OnInitResources(std::int32_t& handled) {
  std::int32_t const status = ReloadVisual();
  if (status < 0) return status;
  // Marked as handled only once the visual has loaded; after a failure the message stays unhandled
  // and carries the error status.
  handled = 1;
  CacheAllImage();
  char const* base = XuiBubbleBasePath(m_hObj);
  // ReloadVisual has already pushed the image, but CacheAllImage may have emptied the cache that
  // owned the texture since. Pushing it again gives the presenters one the cache holds now.
  SetImage(base, OrNull(ImagePath), 0);
  std::string const text = Text;
  SetText(text.c_str());
  return status;
}

std::int32_t XuiControl::OnDiscardResources(std::uint32_t flags) {
  XUIMessage message;
  XUIMessageDiscardResources query;
  // The outer handle is asked which resources to drop, and its answer in the query, not the flags
  // argument, decides whether the visual goes.
  XuiMessageDiscardResources(&message, &query, XM_GET_DISCARD_FLAGS, flags);
  XuiSendMessage(XuiGetOuter(m_hObj), &message);
  if (query.dwFlags & kXuiDiscardVisual) DestroyVisual();
  return XUI_S_OK;
}

std::int32_t XuiControl::OnSetEnableState(std::int32_t enabled) {
  if (enabled == Enabled) return XUI_S_OK;
  // Stored before the message is sent, because XuiControlPlayStandardVisual reads Enabled to
  // choose between "Normal" and "NormalDisable". An unchanged value has returned above, so it does
  // not restart the range.
  Enabled = enabled;
  return PlayVisualMessage(this, 0, 0);
}

void XuiControl::OnDestroy() {
  // The visual goes first: its presenters were handed textures that m_cache owns, so the cache is
  // emptied only after they are gone.
  DestroyVisual();
  XuiUnlinkFocusObj(m_hObj);
  m_cache.Clear();
}

std::int32_t XuiControl::OnRender(XUIMessageRender* render, int&) {
  XuiElement* e = ElementOf(this);
  if (!m_hVisual || !e || !e->Show || !e->m_bShowState) return XUI_S_OK;
  XuiElement* visual = XuiElementFromHandle(m_hVisual);
  if (!visual) return XUI_S_OK;
  int moved = 0;
  e->UpdateXForm(&moved);
  // The visual is no child of the control: it follows the control's world
  // matrix by override, and its subtree is told when that moved.
  if (moved || visual->m_dwTransformChangeBits) {
    visual->SetTransfromInfoChangeBits(kTransformParent);
    visual->UpdateXForm(nullptr, &e->m_matFullXForm, true);
  }
  // The control's opacity multiplies everything the visual draws. The pop below must match this
  // push, so no return may come between them.
  GLPort::tglPushMulAlpha(e->Opacity);
  if (e->ClipChildren) {
    DrawVisualClipped(render);
  } else {
    DrawVisual(render);
  }
  GLPort::tglPopAlpha();
  return XUI_S_OK;
}

void XuiControl::DrawVisual(XUIMessageRender* render) {
  XUIMessage message;
  XUIMessageRender payload;
  // The visual gets a render message of its own, carrying the caller's context, or null without
  // one, and the control's blend mode, since it is not reached as a child.
  XuiMessageRender(&message, &payload, render ? render->hDC : nullptr, 0, ElementOf(this)->BlendMode);
  XuiInvokeRender(XuiGetOuter(m_hVisual), &message);
}

void XuiControl::DrawVisualClipped(XUIMessageRender* render) {
  XuiElement* e = ElementOf(this);
  XuiDrawClipped(e->Width, e->Height, e->m_matFullXForm.data(), render, [this, render] { DrawVisual(render); });
}

void XuiDrawClipped(float width, float height, float const* world, XUIMessageRender* render,
                    std::function<void()> const& draw) {
  // The box as a centre and half extents through world, view and projection
  // into normalised device bounds.
  float const x0 = std::min(0.0f, width), x1 = std::max(0.0f, width);
  // The corners are put in order, so a negative size still gives a proper box: a height of -20
  // runs from -20 to 0.
  float const y0 = std::min(0.0f, height), y1 = std::max(0.0f, height);
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
  // Moves the box through one matrix. The centre is transformed as a point and the half extents by
  // absolute values, which gives the upright box around a rotated one. A quarter turn with m[1] =
  // 1 and m[4] = -1 changes half extents 50 by 10 into 10 by 50. There is no division by w, so
  // this fits matrices without perspective.
  auto through = [&](float const* m) {
    float const nx = cx * m[0] + cy * m[4] + m[12];
    float const ny = cx * m[1] + cy * m[5] + m[13];
    float const ex = hx * std::fabs(m[0]) + hy * std::fabs(m[4]);
    float const ey = hx * std::fabs(m[1]) + hy * std::fabs(m[5]);
    cx = nx, cy = ny, hx = ex, hy = ey;
  };
  float view[16], projection[16];
  RHI::GetMatrix(RHI::eView, view);
  RHI::GetMatrix(RHI::eProjection, projection);
  through(world);
  through(view);
  through(projection);
  float w = static_cast<float>(GScreenWidth), h = static_cast<float>(GScreenHeight);
  XUICullInfo const* cull = render ? XuiGetCullInfo(render->hDC) : nullptr;
  // With culling enabled the bounds are scaled to the culling rectangle's size instead of the
  // screen's.
  if (cull && cull->mEnable) {
    w = cull->mMaxX - cull->mMinX;
    h = cull->mMaxY - cull->mMinY;
  }
  // Maps -1..1 to pixels. With w = 800, a centre of 0 and a half extent of 0.5, left is 200 and
  // right 600. Vertically the axis flips: with h = 600, centre 0.5 and half extent 0.25, top is 75
  // and bottom 225.
  float const left = (1 + (cx - hx)) * w / 2, right = (1 + (cx + hx)) * w / 2;
  float const top = (1 - (cy + hy)) * h / 2, bottom = (1 - (cy - hy)) * h / 2;
  // An empty rectangle shows nothing, and nothing is divided by its size.
  float const clipWidth = right - left, clipHeight = top - bottom;
  // The negated comparison also catches NaN, which a plain test for zero would let through.
  if (!(std::fabs(clipWidth) > 0) || !(std::fabs(clipHeight) > 0)) return;
  // Quads waiting were gathered for the whole screen, and the clipped ones
  // must not outlive the clip.
  XuiQuadBatch& batch = XuiQuadBatch::Instance();
  batch.Flush();
  RHI::Viewport saved;
  RHI::GetViewport(&saved);
  // The viewport counts y from the lower edge, hence h - bottom: with h = 600 and bottom = 225 it
  // starts at 375. The height is made positive because clipHeight, top - bottom, is negative here.
  RHI::Viewport const clip{static_cast<std::int32_t>(left), static_cast<std::int32_t>(h - bottom),
                           static_cast<std::int32_t>(std::fabs(clipWidth)),
                           static_cast<std::int32_t>(std::fabs(clipHeight))};
  RHI::SetViewport(&clip);
  // Pixels measured down from the top edge, the saved depth range kept.
  float ortho[16] = {};
  // Scale and offset send the clip's pixel edges to -1 and 1. For left 200 and right 600 the scale
  // is 2 / 400 = 0.005 and the offset -800 / 400 = -2, so 200 becomes -1 and 600 becomes 1. The
  // negative clipHeight turns y over, so top becomes 1 and bottom -1.
  ortho[0] = 2 / clipWidth;
  ortho[5] = 2 / clipHeight;
  ortho[10] = projection[10];
  ortho[12] = -(right + left) / clipWidth;
  ortho[13] = -(top + bottom) / clipHeight;
  ortho[14] = projection[14];
  ortho[15] = 1;
  RHI::SetMatrix(RHI::eProjection, ortho);
  draw();
  // Has to come before the projection and viewport are restored, or the quads still waiting would
  // be drawn with the whole screen's settings.
  batch.Flush();
  RHI::SetMatrix(RHI::eProjection, projection);
  RHI::SetViewport(&saved);
}

// Sets bHandled for the queries and commands the control answers itself. Rendering, destruction,
// focus and timeline messages leave the flag as it is. Payloads may be null: queries then write
// nothing, and commands fall back to a default or do nothing.
std::int32_t XuiControl::DispatchMessage(XuiControl* self, XUIMessage* message) {
  void* data = message->pvData;
  switch (message->dwMessage) {
    case XM_RENDER:
      return self->OnRender(static_cast<XUIMessageRender*>(data), message->bHandled);
    case XM_HITTEST:
      message->bHandled = 1;
      return self->OnHittest(static_cast<XUIMessageHittest*>(data));
    case XM_DESTROY:
      self->OnDestroy();
      return XUI_S_OK;
    case XM_WANT_FOCUS: {
      message->bHandled = 1;
      // Depends on being shown, not on Enabled, so a disabled control still accepts focus.
      if (data) static_cast<XUIMessageEnableState*>(data)->bEnabled = IsShown(self->m_hObj) ? 1 : 0;
      return XUI_S_OK;
    }
    case XM_SET_FOCUS:
    case XM_KILL_FOCUS: {
      _XUIOBJ* other = data ? static_cast<XUIMessageFocus*>(data)->hOther : nullptr;
      return self->OnSetFocus(other, message->dwMessage == XM_SET_FOCUS);
    }
    case XM_TIMELINE_END:
    case XM_INIT:
    case XM_TIMELINE_START:
      return XUI_S_OK;
    case XM_DISCARD_RESOURCES:
      message->bHandled = 1;
      return self->OnDiscardResources(data ? static_cast<XUIMessageDiscardResources*>(data)->dwFlags : 0);
    case XM_INIT_RESOURCES:
      // The flag goes by reference because only a successful load may set it.
      return self->OnInitResources(message->bHandled);
    case XM_GET_ENABLE_STATE:
      message->bHandled = 1;
      if (data) static_cast<XUIMessageEnableState*>(data)->bEnabled = self->Enabled;
      return XUI_S_OK;
    case XM_SET_ENABLE_STATE:
      message->bHandled = 1;
      // A message without a payload counts as a request to disable.
      return self->OnSetEnableState(data ? static_cast<XUIMessageEnableState*>(data)->bEnabled : 0);
    case XM_PLAY_VISUAL: {
      message->bHandled = 1;
      XUIMessagePlayVisual const* play = static_cast<XUIMessagePlayVisual*>(data);
      if (play && play->bFocusChange) {
        return XuiControlPlayStandardVisualOnFocusChanging(self->m_hObj, play->bGainFocus);
      }
      return XuiControlPlayStandardVisual(self->m_hObj);
    }
    case XM_GET_SOURCE_DATA_TEXT:
      message->bHandled = 1;
      // Points into the control's own string, so it holds only until Text is next changed or the
      // control is destroyed.
      if (data) static_cast<XUIMessageSourceText*>(data)->szText = self->Text.c_str();
      return XUI_S_OK;
    case XM_SET_SOURCE_DATA_TEXT:
      message->bHandled = 1;
      if (data) self->SetText(static_cast<XUIMessageSourceText*>(data)->szText);
      return XUI_S_OK;
    case XM_GET_SOURCE_DATA_IMAGE:
      message->bHandled = 1;
      if (data) static_cast<XUIMessageSourceImage*>(data)->szPath = OrNull(self->ImagePath);
      return XUI_S_OK;
    case XM_SET_SOURCE_DATA_IMAGE: {
      message->bHandled = 1;
      if (!data) return XUI_S_OK;
      XUIElementPropVal value;
      XUIElementPropVal_Construct(&value);
      XUIElementPropVal_SetString(&value, static_cast<XUIMessageSourceImage*>(data)->szPath);
      // Uses the property setter, so an unchanged path is skipped here as well. The status is kept
      // in a local because the value must be destructed before returning.
      std::int32_t const status = XuiControl_SetImagePath(0, self, &value);
      XUIElementPropVal_Destruct(&value);
      return status;
    }
    default:
      return XUI_S_OK;
  }
}

}  // namespace Xui

using Xui::XuiControl;
using Xui::XuiControlFromHandle;

// The result is nulled before the handle is looked up, so a refused handle never leaves an old
// value there. The control keeps ownership of the visual it returns.
std::int32_t XuiControlGetVisual(_XUIOBJ* h, _XUIOBJ** out) {
  if (!out) return XUI_E_POINTER;
  *out = nullptr;
  XuiControl* c = XuiControlFromHandle(h);
  if (!c) return XUI_E_NOT_A_CONTROL;
  *out = c->m_hVisual;
  return XUI_S_OK;
}

std::int32_t XuiControlDestroyVisual(_XUIOBJ* h) {
  return Xui::WithControl(h, XUI_E_NOT_A_CONTROL, [](XuiControl* c) { return c->DestroyVisual(), XUI_S_OK; });
}

std::int32_t XuiControlAttachVisual(_XUIOBJ* h) {
  return Xui::WithControl(h, XUI_E_NOT_A_CONTROL, [](XuiControl* c) { return c->ReloadVisual(); });
}

// Asks by message and not by reading the field, so the class behind the handle can answer for
// itself. The send status is ignored; the state starts at 0, so a handle that gives no answer
// reads as disabled.
std::int32_t XuiControlIsEnabled(_XUIOBJ* h) {
  XUIMessage message;
  XUIMessageEnableState state;
  XuiMessageEnableState(&message, &state, XM_GET_ENABLE_STATE, 0);
  XuiSendMessage(h, &message);
  return state.bEnabled ? 1 : 0;
}

std::int32_t XuiControlPlayStandardVisual(_XUIOBJ* h) {
  return Xui::WithControl(h, XUI_E_INVALID_HANDLE, [](XuiControl* c) {
    XUITimeline* timeline = Xui::VisualTimeline(c->m_hVisual);
    if (!timeline) return XUI_E_FAIL;
    XUINamedFrame const* start = Xui::XuiFindVisualNamedframe(timeline, c->Enabled ? "Normal" : "NormalDisable");
    if (!start) return XUI_E_FAIL;
    std::int32_t end = -1;
    // The end name is derived from the frame actually found, which may be a fallback and not the
    // name asked for. Without an end frame, end stays -1.
    if (char const* endName = Xui::XuiFindEndNameFrame(start->mName)) {
      if (XUINamedFrame const* frame = XUITimeline_FindNamedFrame(timeline, endName)) {
        end = static_cast<std::int32_t>(frame->mTime);
      }
    }
    std::int32_t const time = static_cast<std::int32_t>(start->mTime);
    return XuiElementPlayTimeline(c->m_hVisual, time, time, end, 1, 1);
  });
}

std::int32_t XuiControlPlayStandardVisualOnFocusChanging(_XUIOBJ* h, std::int32_t gaining) {
  return Xui::WithControl(h, XUI_E_INVALID_HANDLE, [&](XuiControl* c) {
    if (!c->m_hVisual) return XUI_E_FAIL;
    // The same name serves as start and initial frame, so the range begins at its first frame, and
    // the last argument makes it loop.
    char const* name = gaining ? "Focus" : "KillFocus";
    return XuiVisualPlayRangeEx(c->m_hVisual, name, name, Xui::XuiFindEndNameFrame(name), 1);
  });
}

std::int32_t XuiControlPlayVisualRangeEx(_XUIOBJ* h, char const* start, char const* initial, char const* end,
                                         std::int32_t loop) {
  return Xui::WithControl(h, XUI_E_INVALID_HANDLE, [&](XuiControl* c) {
    if (!c->m_hVisual) return XUI_E_FAIL;
    return XuiVisualPlayRangeEx(c->m_hVisual, start, initial, end, loop);
  });
}

std::int32_t XuiControlPlayVisualRange(_XUIOBJ* h, char const* start, char const* initial, char const* end) {
  return XuiControlPlayVisualRangeEx(h, start, initial, end, 1);
}

std::int32_t XuiControlPlayOptionalVisual(_XUIOBJ* h, char const* name, char const* endName, char const* fallback,
                                          char const* fallbackEnd) {
  return Xui::WithControl(h, XUI_E_INVALID_HANDLE, [&](XuiControl* c) {
    XUITimeline* timeline = Xui::VisualTimeline(c->m_hVisual);
    if (!timeline) return XUI_E_FAIL;
    // Gives -1 for a null name as well as for a missing frame. Time 0 is a valid frame, so callers
    // test for >= 0.
    auto frameOf = [&](char const* frameName) {
      XUINamedFrame const* frame = frameName ? XUITimeline_FindNamedFrame(timeline, frameName) : nullptr;
      return frame ? static_cast<std::int32_t>(frame->mTime) : -1;
    };
    std::int32_t start = frameOf(name);
    std::int32_t end = -1;
    if (start >= 0) {
      if (endName) end = frameOf(endName);
    } else {
      // If name is missing, fallback at 30 and fallbackEnd at 45, the play runs once from 30 to
      // 45. The fallback's end is looked up only when the caller passed an endName.
      if (!fallback) return XUI_E_FAIL;
      start = frameOf(fallback);
      if (start < 0) return XUI_E_FAIL;
      if (endName) end = frameOf(fallbackEnd);
    }
    return XuiElementPlayTimeline(c->m_hVisual, start, start, end, 0, 1);
  });
}

// Looks first for a sibling control whose Id is the name stored for the direction, then, for up,
// down, left and right, for the nearest usable sibling in list order. A control without a parent
// has nowhere to move.
_XUIOBJ* XuiControlGetNavigation(_XUIOBJ* h, XUI_CONTROL_NAVIGATE direction, std::int32_t requireEnabled,
                                 std::int32_t requireShown) {
  XuiControl* c = XuiControlFromHandle(h);
  if (!c || direction >= kXuiControlNavigateCount) return nullptr;
  char const* target = c->Nav[direction];
  // A direction that was never set still holds the constructor's pointer and stops here, so the
  // search by position is not tried for it either.
  if (target == tStringID<char, 1, 512>::s_EmptyString) return nullptr;
  Xui::XuiElement* e = Xui::XuiElementFromHandle(c->m_hObj);
  if (!e || !e->m_pParent) return nullptr;
  auto isControl = [](Xui::XuiElement const* s) { return XuiDynamicCast(s->m_hObj, XuiControl::s_hClass) != nullptr; };
  auto enabled = [](Xui::XuiElement const* s) { return XuiControlIsEnabled(XuiGetOuter(s->m_hObj)) != 0; };
  auto shown = [](Xui::XuiElement const* s) { return Xui::IsShown(XuiGetOuter(s->m_hObj)); };
  char const* wanted = Xui::OrNull(target);
  for (Xui::XuiElement* s = e->m_pParent->m_pFirstChild; s; s = s->m_pNext) {
    if (!isControl(s) || !Xui::SameText(s->Id, wanted)) continue;
    // A named target that fails a filter is passed over, and the search goes on to the siblings by
    // position below.
    if (requireEnabled && !enabled(s)) continue;
    if (requireShown && !shown(s)) continue;
    return s->m_hObj;
  }
  // Tab moves, 4 and 5, follow only their named target. Directions 0 to 3 go on to the neighbours.
  if (direction >= XUI_CONTROL_NAVIGATE_TABFORWARD) return nullptr;
  bool const forward = direction == XUI_CONTROL_NAVIGATE_DOWN || direction == XUI_CONTROL_NAVIGATE_RIGHT;
  // Down and right walk towards later siblings, up and left towards earlier ones. From A in the
  // order A, B, C with B hidden and requireShown set, moving down reaches C. The walk does not
  // wrap at either end.
  for (Xui::XuiElement* s = forward ? e->m_pNext : e->m_pPrev; s; s = forward ? s->m_pNext : s->m_pPrev) {
    if (!isControl(s)) continue;
    // Both filters apply here too: moving onto a hidden control would lose
    // the focus from sight.
    if (requireEnabled && !enabled(s)) continue;
    if (requireShown && !shown(s)) continue;
    return s->m_hObj;
  }
  return nullptr;
}
