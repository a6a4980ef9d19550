#pragma once
#include "MessageService/FXDataStream.h"

// A delayed message of the page overlay: its payload, then its type.
struct HUDMsg {
  enum Type : int {
    eShow = 1,         // control handle, show flag (u32)
    eEnable = 2,       // control handle, enable flag (u32)
    eArrowUpdate = 3,  // int: UpdateArrowButtonEnableState(value)
    eRepeat = 4,       // none: HUD command 3
  };
  FXDataStream<16> mData;
  int mType = 0;
};
