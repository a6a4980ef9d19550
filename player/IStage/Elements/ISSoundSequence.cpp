/*
 * Ties a sound element to the cue sequencer. The "File" setter stores a normalised, interned cue
 * name, the play message starts that cue, and the stop and destroy messages end it. Play and stop
 * find each other through the caller id drawn at construction, so elements do not stop each
 * other's cues.
 */
#include "IStage/Elements/ISSoundSequence.h"

#include <algorithm>
#include <string>

#include "IStage/Core/IStageClassTable.h"
#include "Base/tStringID.h"
#include "IStage/ISSnd.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiStatus.h"

namespace IStage {

namespace {

// The engine module registers the class with the other page elements.
ISClassRegistration const kClass(ISSoundSequence::BuiltInClass("ISSoundSequence", "XuiSoundXAudio"));
// Post-incremented on use, so the first element gets 10000 and the next 10001.
unsigned long sNextSequenceId = 10000;
}  // namespace

unsigned long ISSoundSequence_GenerateSequenceID() { return sNextSequenceId++; }

ISSoundSequence::ISSoundSequence()
    : m_sSequenceName(tStringID<char, 1, 512>::AddString("")), m_nCallerId(ISSoundSequence_GenerateSequenceID()) {}

// The row gets its setter once, on the first call; later calls return the same static table. count
// may be null.
XUIElementPropDef const* ISSoundSequence::_GetPropDef(unsigned long* count) {
  typedef ISSoundSequence S;
  static XUIElementPropDef rows[1] = {
      XuiPropRow<S>("File", kXUIPropValTypeString, Xui::XuiPropOffset(&S::m_sSequenceName), XuiDefault_EmptyString(), 0,
                    "lineedit string"),
  };
  static bool const prepared = [] {
    rows[0].mSetter = &ISSoundSequence_Path;
    Xui::XuiSortPropDefTable(rows, 1);
    return true;
  }();
  (void)prepared;
  if (count) *count = 1;
  return rows;
}

// "Sfx\Page\Cue" is stored as "Sfx/Page/Cue". A null value, another type or a null string stores
// empty text instead of failing. Interning matters because the local text is gone after the
// return.
std::int32_t ISSoundSequence_Path(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  std::string text = value && value->mType == kXUIPropValTypeString && value->mString ? value->mString : "";
  std::replace(text.begin(), text.end(), '\\', '/');
  static_cast<ISSoundSequence*>(instance)->m_sSequenceName = tStringID<char, 1, 512>::AddString(text.c_str());
  return XUI_S_OK;
}

std::int32_t ISSoundSequence::OnSoundPlay() {
  // Without a cue name there is nothing to play, and that is not an error.
  if (!m_sSequenceName || !*m_sSequenceName) return XUI_S_OK;
  ISSnd_PlaySequence(m_sSequenceName, m_nCallerId, 0, m_nPackage, 0, nullptr, 0);
  return XUI_S_OK;
}

std::int32_t ISSoundSequence::OnSoundStop() {
  if (ISSnd_IsSequencePlaying(m_nCallerId)) ISSnd_StopSequence(0, m_nCallerId, m_nPackage);
  return XUI_S_OK;
}

// Unlike OnSoundStop, this sends the stop without first asking whether the cue is playing.
std::int32_t ISSoundSequence::OnDestroy() {
  ISSnd_StopSequence(0, m_nCallerId, 2);
  return XUI_S_OK;
}

std::int32_t ISSoundSequence::DispatchMessage(ISSoundSequence* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_SOUND_PLAY:
      return self->OnSoundPlay();
    case XM_SOUND_STOP:
      return self->OnSoundStop();
    case XM_DESTROY:
      return self->OnDestroy();
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
