/*
 * Holds the play state and volume of a sound element and turns property changes into messages,
 * without playing anything itself. The two property setters send through Tell to the outermost
 * object, so a derived level can act on them. The flat functions at the end find the XuiSound
 * level with SoundOf and read or write its fields directly, sending no message.
 */
#include "Xui/Class/XuiSound.h"

#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiStatus.h"

namespace Xui {

namespace {

// The handle may belong to a derived object, so it is first cast to the XuiSound level; the
// instance behind any other level would have a different type.
XuiSound* SoundOf(_XUIOBJ* h) {
  _XUIOBJ* level = XuiDynamicCast(h, XuiSound::s_hClass);
  void* instance = nullptr;
  if (!level || XuiObjectFromHandle(level, &instance) < 0) return nullptr;
  return static_cast<XuiSound*>(instance);
}

// The payload may sit on the caller's stack, so a handler must not keep the pointer after it
// returns.
void Tell(XuiSound* self, std::uint32_t id, void* payload, std::uint32_t size) {
  XUIMessage message;
  XuiMessage(&message, id);
  message.pvData = payload;
  message.cbData = size;
  XuiSendMessage(XuiGetOuter(self->m_hObj), &message);
}

}  // namespace

XUIElementPropDef const* XuiSound::_GetPropDef(unsigned long* count) {
  typedef XuiSound S;
  static XUIElementPropDef rows[4] = {
      XuiPropRow<S>("Finish", kXUIPropValTypeBool, XuiPropOffset(&S::Finish), XuiDefault_False(), 0, "checkbox bool"),
      XuiPropRow<S>("Loop", kXUIPropValTypeBool, XuiPropOffset(&S::Loop), XuiDefault_False(), 0, "checkbox bool"),
      XuiPropRow<S>("State", kXUIPropValTypeUint, XuiPropOffset(&S::State), XuiDefault_UnsignedZero(), 0,
                    "checkbox bool"),
      XuiPropRow<S>("Volume", kXUIPropValTypeFloat, XuiPropOffset(&S::Volume), XuiDefault_FloatZero(), 0,
                    "lineedit float"),
  };
  static bool const prepared = [] {
    // The setters are attached by row index, so this must happen before the sort moves the rows.
    rows[2].mSetter = &XuiSound_SetState;
    rows[3].mSetter = &XuiSound_SetVolume;
    XuiSortPropDefTable(rows, 4);
    return true;
  }();
  (void)prepared;
  if (count) *count = 4;
  return rows;
}

std::int32_t XuiConvertVolume(float const& dB) {
  // -96 dB gives 0, -45 dB gives 127.5 cut to 127, and +6 dB gives 255.
  float const volume = (dB + 96.0f) / 102.0f * 255.0f;
  // Written as a negated test so that NaN also ends here and never reaches the integer cast.
  if (!(volume > 0.0f)) return 0;
  if (volume >= 255.0f) return 255;
  return static_cast<std::int32_t>(volume);
}

std::int32_t XuiSound_SetState(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  if (value->mType != kXUIPropValTypeUint) return XUI_E_PROPERTY_TYPE;
  XuiSound* self = static_cast<XuiSound*>(instance);
  std::uint32_t const state = value->mUint;
  // Told before the state is stored, so the handler still sees the old one.
  if (state == XuiSound::kPlaying && self->State == XuiSound::kStopped) {
    Tell(self, XM_SOUND_PLAY, nullptr, 0);
  } else if (state == XuiSound::kStopped && self->State == XuiSound::kPlaying) {
    Tell(self, XM_SOUND_STOP, nullptr, 0);
  }
  // Other changes are stored silently: setting playing again, or going to playing from a state
  // other than stopped, sends nothing.
  self->State = state;
  return XUI_S_OK;
}

std::int32_t XuiSound_SetVolume(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  if (value->mType != kXUIPropValTypeFloat) return XUI_E_PROPERTY_TYPE;
  XuiSound* self = static_cast<XuiSound*>(instance);
  // Stored before the message goes out, the reverse of the state setter, because a handler may
  // read the new level from this field.
  self->Volume = value->mFloats[0];
  float volume = self->Volume;
  Tell(self, XM_SET_SOUND_VOLUME, &volume, 4);
  return XUI_S_OK;
}

}  // namespace Xui

using Xui::SoundOf;

std::int32_t XuiSoundIsMuted(_XUIOBJ* h) {
  Xui::XuiSound* s = SoundOf(h);
  return s ? s->m_bMuted : 0;
}

// Hands back the requested flag even when the object has no sound level, so the result does not
// show whether it was stored.
std::int32_t XuiSoundMute(_XUIOBJ* h, std::int32_t mute) {
  Xui::XuiSound* s = SoundOf(h);
  if (s) s->m_bMuted = mute;
  return mute;
}

std::int32_t XuiSoundIsDirty(_XUIOBJ* h) {
  Xui::XuiSound* s = SoundOf(h);
  return s ? s->m_bDirty : 0;
}

std::int32_t XuiSoundSetDirty(_XUIOBJ* h) {
  Xui::XuiSound* s = SoundOf(h);
  if (!s) return XUI_E_INVALID_HANDLE;
  s->m_bDirty = 1;
  return XUI_S_OK;
}

std::int32_t XuiSoundSetVolume(_XUIOBJ* h, float dB) {
  _XUIOBJ* level = XuiDynamicCast(h, Xui::XuiSound::s_hClass);
  if (!level) return XUI_E_INVALID_HANDLE;
  // A handle of the wrong class was refused above; a level without an instance gives the general
  // failure instead.
  Xui::XuiSound* s = SoundOf(level);
  if (!s) return XUI_E_FAIL;
  s->Volume = dB;
  return XUI_S_OK;
}

// 0.0 for an object without a sound level is also a valid level, so callers cannot tell the two
// apart.
float XuiSoundGetVolume(_XUIOBJ* h) {
  Xui::XuiSound* s = SoundOf(h);
  return s ? s->Volume : 0.0f;
}

std::int32_t XuiSoundIsInVisual(_XUIOBJ*) { return 1; }
