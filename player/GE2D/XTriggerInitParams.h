#pragma once
#include "GE2D/XInitialParams.h"

class TiXmlElement;

// A trigger of a level file.
struct XTriggerInitParams : XInitialParams {
  static constexpr unsigned kTextSize = 32;
  static constexpr unsigned kStringSize = 128;

  XTriggerInitParams() : XInitialParams(eTrigger) {}

  // Every field 0, then kind 1.
  void reset();
  // As XEntityInitParams::read, for an element of "Triggers".
  bool read(const TiXmlElement& element);

  char trigTypeName[kTextSize]{};
  char motionName[kTextSize]{};
  char trigInCommand[kTextSize]{};
  char trigOutCommand[kTextSize]{};
  int triggerId = 0;
  int chainTriggerId = 0;
  float x = 0, y = 0, z = 0;
  // Not set by the level loader; the trigger classes read them.
  float extra[3]{};
  int isHide = 0;
  int isNeedSave = 0;
  int isDynamic = 0;
  int trigBindEntityID = 0;
  int trigTrigEntityID = 0;
  int trigToEntityID = 0;
  int trigEventID = 0;
  int trigTotalCnt = 0;
  int trigAreaStartX = 0, trigAreaStartY = 0, trigAreaEndX = 0, trigAreaEndY = 0;
  int trigInParam1 = 0, trigInParam2 = 0;
  char trigInStr[kStringSize]{};
  int trigOutParam1 = 0, trigOutParam2 = 0;
  char trigOutStr[kStringSize]{};
  float delayIn = 0, delayOut = 0;
  int globle = 0;
};
