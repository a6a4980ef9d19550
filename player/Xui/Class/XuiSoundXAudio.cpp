/*
 * Plays, stops and adjusts one sound instance in answer to the messages that the XuiSound level
 * sends. Loop and Volume are read from that base level when needed, while this level keeps the
 * path and the id of the instance it started. An id of -1 means there is nothing to stop or
 * adjust, and OnPlay replaces the id on each new start.
 */
#include "Xui/Class/XuiSoundXAudio.h"

#include <algorithm>

#include "AudioSystem/PlayParams.h"
#include "AudioSystem/WembSoundInterface.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiSound.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiStatus.h"

namespace Xui {

namespace {

constexpr int kSoundPriority = 128;

std::string ForwardSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Takes the direct base without checking its class, so the cast holds only while XuiSound is the
// immediate base level.
XuiSound* SoundLevelOf(XuiSoundXAudio const* self) {
  _XUIOBJ* base = nullptr;
  void* instance = nullptr;
  if (XuiGetBaseObject(self->m_hObj, &base) < 0 || XuiObjectFromHandle(base, &instance) < 0) return nullptr;
  return static_cast<XuiSound*>(instance);
}

}  // namespace

XUIElementPropDef const* XuiSoundXAudio::_GetPropDef(unsigned long* count) {
  typedef XuiSoundXAudio S;
  static XUIElementPropDef rows[1] = {
      XuiPropRow<S>("File", kXUIPropValTypeString, XuiPropOffset(&S::File), XuiDefault_EmptyString(),
                    kXUIPropDefFlagLibraryString, "lineedit string"),
  };
  static bool const prepared = [] {
    // The custom setter makes paths set through the property get their slashes converted.
    rows[0].mSetter = &XuiSoundXAudio_Path;
    XuiSortPropDefTable(rows, 1);
    return true;
  }();
  (void)prepared;
  if (count) *count = 1;
  return rows;
}

// A refused value still reports success and leaves File as it was. A new path is used from the
// next play on.
std::int32_t XuiSoundXAudio_Path(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  if (value->mType != kXUIPropValTypeString || !value->mString || !*value->mString) return XUI_S_OK;
  static_cast<XuiSoundXAudio*>(instance)->File = ForwardSlashes(value->mString);
  return XUI_S_OK;
}

void XuiSoundXAudio::StopSound() {
  if (m_sound == -1) return;
  WembSound::sndStopSound(m_sound);
  // Clearing the id makes a second call do nothing, so stop and destroy may both come here.
  m_sound = -1;
}

std::int32_t XuiSoundXAudio::OnPlay() {
  if (File.empty()) return XUI_S_OK;
  XuiSound const* sound = SoundLevelOf(this);
  if (!sound) return XUI_S_OK;
  // A loop still sounding goes on; a finished once-sound is started anew.
  if (sound->Loop && m_sound != -1 && WembSound::sndFindInstInfo(m_sound)) return XUI_S_OK;
  WembSound::PlayParams request;
  request.playType = sound->Loop ? 1 : 0;
  request.volume = XuiConvertVolume(sound->Volume);
  request.priority = kSoundPriority;
  request.pan = 0;
  request.loopCount = 0;
  request.soundType = 0;
  request.is3D = 0;
  request.restorable = 1;
  request.hardwareSync = 0;
  char const* base = XuiBubbleBasePath(m_hObj);
  // Converted again after joining, because the base path may hold backslashes: "ui\skin\" and
  // "snd/a.wav" give "ui/skin/snd/a.wav".
  std::string const path = ForwardSlashes(std::string(base ? base : "") + File);
  // The old instance is stopped before its id is overwritten; after that nothing here could reach
  // it.
  if (m_sound != -1) WembSound::sndStopSound(m_sound);
  m_sound = WembSound::sndPlayByFileName(path.c_str(), &request, nullptr, 0, 0, 0, 0, -1, nullptr);
  return XUI_S_OK;
}

std::int32_t XuiSoundXAudio::OnStop() {
  StopSound();
  return XUI_S_OK;
}

std::int32_t XuiSoundXAudio::OnSetVolume() {
  // With no instance the new level simply waits in the XuiSound level, where OnPlay reads it.
  if (m_sound == -1) return XUI_S_OK;
  XuiSound const* sound = SoundLevelOf(this);
  if (!sound) return XUI_S_OK;
  return WembSound::sndSetVolume(m_sound, XuiConvertVolume(sound->Volume));
}

std::int32_t XuiSoundXAudio::DispatchMessage(XuiSoundXAudio* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_SOUND_PLAY:
      message->bHandled = 1;
      return self->OnPlay();
    case XM_SOUND_STOP:
      message->bHandled = 1;
      return self->OnStop();
    case XM_SET_SOUND_VOLUME:
      message->bHandled = 1;
      return self->OnSetVolume();
    // Not marked handled, so other levels can still do their own cleanup. Without the stop, a loop
    // could outlast its element.
    case XM_DESTROY:
      self->StopSound();
      return XUI_S_OK;
    default:
      return XUI_S_OK;
  }
}

}  // namespace Xui
