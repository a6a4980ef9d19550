/*
 * Keeps the accelerometer's mode and rate and passes listeners on to the event hub. The settings
 * live in one function-level static, so a change made through one object is seen through any
 * other. Each setter stores its value first and then records the pair in SensorLog.
 */
#include "Morvanta/Zuli/CAccelerometerKio.h"

#include "ZuliHost/DeviceStorage.h"
#include "ZuliHost/EventHub.h"
#include "ZuliHost/SensorLog.h"

namespace Morvanta {
namespace Zuli {

namespace {
// The sensor is one device, shared by every service object.
struct SensorSettings {
  // Mode 0 and rate 1 are what the getters report until a setter is called.
  tAccelerometerMode mode = 0;
  tAccelerometerRate rate = 1;
};
SensorSettings& Sensor() {
  static SensorSettings settings;
  return settings;
}
}  // namespace

CAccelerometerKio::CAccelerometerKio() = default;
CAccelerometerKio::~CAccelerometerKio() = default;

tErrorCode CAccelerometerKio::RegisterEventListener(const IEventListener* listener) {
  // A device without the sensor refuses new listeners; removing one is not tied to this check.
  if (!IsAccelerometerPresent()) return kErrUnavailable;
  return ZuliHost::EventHub::Get().Register(listener, ZuliHost::kSourceAccelerometer);
}

tErrorCode CAccelerometerKio::UnregisterEventListener(const IEventListener* listener) {
  return ZuliHost::EventHub::Get().Unregister(listener, ZuliHost::kSourceAccelerometer);
}

bool CAccelerometerKio::IsAccelerometerPresent() const { return ZuliHost::DeviceStorage::Get().AccelerometerPresent(); }

tAccelerometerMode CAccelerometerKio::GetAccelerometerMode() const { return Sensor().mode; }

tErrorCode CAccelerometerKio::SetAccelerometerMode(tAccelerometerMode mode) {
  Sensor().mode = mode;
  // Both values are recorded, even when the mode is unchanged, so an entry can be read without the
  // ones before it.
  ZuliHost::SensorLog::Get().Record(Sensor().mode, Sensor().rate);
  return kNoErr;
}

tAccelerometerRate CAccelerometerKio::GetAccelerometerRate() const { return Sensor().rate; }

tErrorCode CAccelerometerKio::SetAccelerometerRate(tAccelerometerRate rate) {
  Sensor().rate = rate;
  ZuliHost::SensorLog::Get().Record(Sensor().mode, Sensor().rate);
  return kNoErr;
}

tAccelerometerData CAccelerometerKio::GetAccelerometerData() const { return tAccelerometerData(); }

}  // namespace Zuli
}  // namespace Morvanta
