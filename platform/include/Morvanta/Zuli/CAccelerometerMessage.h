/*
 * Holds its own copy of the sample, and each constructor fixes the event type that tells a
 * receiver which content is meant.
 */
#pragma once
#include "Morvanta/Zuli/IEventMessage.h"

namespace Morvanta {
namespace Zuli {

// Carries either a new sample (kAccelerometerDataChanged) or a new
// orientation (kOrientationChanged).
class CAccelerometerMessage : public IEventMessage {
 public:
  explicit CAccelerometerMessage(const tAccelerometerData& data)
      : IEventMessage(kAccelerometerDataChanged), mData(data), mOrientation(data.orientation) {}
  // There is no sample here, so mData is value-initialised and only its orientation is filled in,
  // which keeps both getters in agreement.
  explicit CAccelerometerMessage(int orientation)
      : IEventMessage(kOrientationChanged), mData(), mOrientation(orientation) {
    mData.orientation = orientation;
  }
  const tAccelerometerData& GetAccelerometerData() const { return mData; }
  int GetOrientation() const { return mOrientation; }
  IEventMessage* Clone() const override { return new CAccelerometerMessage(*this); }

 private:
  tAccelerometerData mData;
  int mOrientation;
};

}  // namespace Zuli
}  // namespace Morvanta
