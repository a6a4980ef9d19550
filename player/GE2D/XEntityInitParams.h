#pragma once
#include "GE2D/XInitialParams.h"

class TiXmlElement;

// An entity of a level file, or one made at run time.
struct XEntityInitParams : XInitialParams {
  static constexpr unsigned kTextSize = 32;

  XEntityInitParams() : XInitialParams(eEntity) {}

  // Every field 0, then kind 0 and facing right.
  void reset();
  // Fills the record from an element of "Entities"; false, with a trace, when
  // its position is not a finite number. Longer texts are cut with a trace.
  bool read(const TiXmlElement& element);

  char typeName[kTextSize]{};
  char spriteName[kTextSize]{};
  char motionName[kTextSize]{};
  char shadow[kTextSize]{};
  int entityId = 0;
  int chainEntityId = 0;
  float x = 0, y = 0, z = 0;
  float Zoffset = 0;
  float UpdateRectleft = 0, UpdateRecttop = 0, UpdateRectright = 0, UpdateRectbottom = 0;
  int directionFlags = 4;
  int isHide = 0;
  int isDynamic = 0;
  int initialAnimation = 0;
  int param1 = 0, param2 = 0;
  char param3[kTextSize]{};
  // The level's player priority; above 0 makes a candidate. Not part of what
  // the entity reads.
  int isPlayer = 0;
};
