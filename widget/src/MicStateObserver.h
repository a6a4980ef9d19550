#pragma once

// Why a recording stopped, as StopRecord passes it on to its observer.
enum EMicStateEvent {
  eMicStateFinished = 2,  // the widget ended the recording
  eMicStateLost = 3,      // the microphone was unplugged
  eMicStateNoSpace = 4,   // the device's storage filled: the take is not kept
};

// Told once each time a recording stops (and has been filed, unless the
// device's storage filled).
class MicStateObserver {
 public:
  virtual ~MicStateObserver() = default;
  virtual void Notify(EMicStateEvent event) = 0;
};
