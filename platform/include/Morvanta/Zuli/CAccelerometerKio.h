/*
 * Reaches the accelerometer in two ways: listeners are registered for its events, or the caller
 * asks for the data directly. Mode and rate can be read back, and their setters return an error
 * code.
 */
#pragma once
#include "Morvanta/Zuli/IEventListener.h"

namespace Morvanta {
namespace Zuli {

class CAccelerometerKio {
 public:
  CAccelerometerKio();
  ~CAccelerometerKio();
  tErrorCode RegisterEventListener(const IEventListener* listener);
  tErrorCode UnregisterEventListener(const IEventListener* listener);
  bool IsAccelerometerPresent() const;
  tAccelerometerMode GetAccelerometerMode() const;
  tErrorCode SetAccelerometerMode(tAccelerometerMode mode);
  tAccelerometerRate GetAccelerometerRate() const;
  tErrorCode SetAccelerometerRate(tAccelerometerRate rate);
  tAccelerometerData GetAccelerometerData() const;
};

}  // namespace Zuli
}  // namespace Morvanta
