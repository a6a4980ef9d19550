#pragma once
#include <cstdint>

namespace Morvanta {
namespace Zuli {

typedef int32_t tErrorCode;
const tErrorCode kNoErr = 0;
const tErrorCode kErrInvalidArgument = -1;
const tErrorCode kErrAlreadyRegistered = -2;
const tErrorCode kErrNotRegistered = -3;
const tErrorCode kErrUnavailable = -4;
// The device's storage has no room (no space or no file entries left).
const tErrorCode kErrStorageFull = -5;

// Event types come in blocks of 0x400; the block's "all" value ends in 0x3ff and
// matches every event of the block.
typedef uint32_t tEventType;
const tEventType kEventBlockMask = 0x3ff;

const tEventType kButtonStateChanged = 0x10000001;
const tEventType kAllButtonEvents = 0x100003ff;

const tEventType kAudioCompletedEvent = 0x10000401;
const tEventType kAudioTimeEvent = 0x10000406;
const tEventType kAllAudioEvents = 0x100007ff;

const tEventType kTouchStateChanged = 0x10000801;
const tEventType kAllTouchEvents = 0x10000bff;

const tEventType kPowerStateChanged = 0x10000c01;
const tEventType kAllPowerEvents = 0x10000fff;

const tEventType kAccelerometerDataChanged = 0x10001001;
const tEventType kOrientationChanged = 0x10001002;
const tEventType kAllAccelerometerEvents = 0x100013ff;

const tEventType kAudioTriggeredEvent = 0x10001401;
const tEventType kAllCameraEvents = 0x100017ff;

const tEventType kUSBDeviceStateChange = 0x10004001;
const tEventType kAllUSBDeviceEvents = 0x100043ff;

// True when a listener entry `handled` takes events of type `type`.
inline bool EventTypeMatches(tEventType handled, tEventType type) {
  if ((handled & kEventBlockMask) == kEventBlockMask) return (handled & ~kEventBlockMask) == (type & ~kEventBlockMask);
  return handled == type;
}

// Button bits of the device; the host maps window keys onto them. Right is
// 0x4 and left 0x8: the framework turns mask 0x8 into key code 3 (left) and
// 0x4 into 4 (right), and every game reads them so.
const uint32_t kButtonUp = 0x0001;
const uint32_t kButtonDown = 0x0002;
const uint32_t kButtonRight = 0x0004;
const uint32_t kButtonLeft = 0x0008;
const uint32_t kButtonA = 0x0010;
const uint32_t kButtonB = 0x0020;
const uint32_t kButtonLeftShoulder = 0x0040;
const uint32_t kButtonRightShoulder = 0x0080;
const uint32_t kButtonMenu = 0x0100;
const uint32_t kButtonHint = 0x0200;
const uint32_t kButtonPause = 0x0400;
const uint32_t kButtonBrightness = 0x0800;

// Power states carried by kPowerStateChanged.
enum tPowerState {
  kPowerExternal = 0,
  kPowerBatteryFull = 1,
  kPowerBatteryMedium = 2,
  kPowerBatteryLow = 3,
  kPowerShutdown = 4,
};

typedef int32_t tAccelerometerMode;
typedef int32_t tAccelerometerRate;

struct tAccelerometerData {
  int32_t x;
  int32_t y;
  int32_t z;
  int32_t orientation;
  uint32_t time;  // milliseconds of the device clock when sampled
};

struct tButtonData {
  uint32_t buttonState;       // mask of the buttons now down
  uint32_t buttonTransition;  // mask of the buttons that changed with this event
  uint32_t time;
};

struct tTouchData {
  uint16_t touchState;  // non-zero while the screen is touched
  int16_t x;
  int16_t y;
  uint32_t time;
};

}  // namespace Zuli
}  // namespace Morvanta
