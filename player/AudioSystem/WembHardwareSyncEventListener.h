#pragma once

#include "Morvanta/Zuli/CAudioMessage.h"
#include "Morvanta/Zuli/IEventListener.h"

namespace WembSound {

// Receives the audio service's time and completion events of sounds played
// with hardware sync; the book engine times narration with them.
class WembHardwareSyncEventListener : public Morvanta::Zuli::IEventListener {
 public:
  WembHardwareSyncEventListener();
  ~WembHardwareSyncEventListener() override = default;

  // Time events pass their record on, completion events null; others are ignored.
  int Notify(Morvanta::Zuli::IEventMessage const& message) override;
  virtual void Notify(Morvanta::Zuli::tAudioMsgTimeEvent const* event) = 0;
};

}  // namespace WembSound
