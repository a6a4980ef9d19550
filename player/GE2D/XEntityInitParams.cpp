/*
 * Turns one XML element of a level file into an entity record. The reader first puts the record
 * back to its defaults, so a reused record keeps nothing from an earlier element, then copies the
 * texts into fixed 32-byte buffers and converts the numbers. The finite test comes last, so a
 * false return leaves a filled record, not an empty one.
 */
#include "GE2D/XEntityInitParams.h"

#include <cmath>
#include <cstring>

#include "Base/Trace.h"
#include "GE2D/Map/XmlAttributes.h"

using namespace MapXml;

void XEntityInitParams::reset() { *this = XEntityInitParams(); }

namespace {

// "initialDirection" 1 left, 2 up, 3 right, 4 down, kept as its bit; 0 or
// absent faces right, out of range is clamped.
int directionBit(int direction) {
  // The order maps 0 to 3 before clamping: 0 gives 1 << 2 = 4, which is also the field's default;
  // -2 becomes 1 and gives 1; 7 becomes 4 and gives 8.
  if (direction == 0) direction = 3;
  if (direction < 0) direction = 1;
  if (direction > 4) direction = 4;
  return 1 << (direction - 1);
}

}  // namespace

bool XEntityInitParams::read(const TiXmlElement& element) {
  reset();
  const char* type = element.Attribute("typeName");
  // An empty typeName is treated like a missing one and gets the default class.
  if (type && *type)
    textAttributeTraced(element, "typeName", typeName, sizeof typeName);
  else
    std::strcpy(typeName, "Adorning");
  textAttributeTraced(element, "spriteName", spriteName, sizeof spriteName);
  textAttributeTraced(element, "motionName", motionName, sizeof motionName);
  // When shadow or param3 is missing or empty, its buffer stays zeroed from reset().
  const char* shadowText = element.Attribute("shadow");
  if (shadowText && *shadowText) textAttributeTraced(element, "shadow", shadow, sizeof shadow);
  const char* param3Text = element.Attribute("param3");
  if (param3Text && *param3Text) textAttributeTraced(element, "param3", param3, sizeof param3);

  entityId = decimalAttribute(&element, "entityId");
  chainEntityId = decimalAttribute(&element, "chainEntityId");
  x = realAttribute(&element, "initialPositionX");
  y = realAttribute(&element, "initialPositionY");
  z = realAttribute(&element, "initialPositionZ");
  Zoffset = realAttribute(&element, "Zoffset");
  UpdateRectleft = realAttribute(&element, "UpdateRectleft");
  UpdateRecttop = realAttribute(&element, "UpdateRecttop");
  UpdateRectright = realAttribute(&element, "UpdateRectright");
  UpdateRectbottom = realAttribute(&element, "UpdateRectbottom");
  directionFlags = directionBit(decimalAttribute(&element, "initialDirection"));
  isHide = decimalAttribute(&element, "isHide");
  isDynamic = decimalAttribute(&element, "isDynamic");
  initialAnimation = decimalAttribute(&element, "initialAnimation");
  param1 = decimalAttribute(&element, "param1");
  param2 = decimalAttribute(&element, "param2");
  isPlayer = decimalAttribute(&element, "isPlayer");

  if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(Zoffset)) return true;
  trace(__FILE__, __LINE__, true, false, false,
        "[XEntityInitParams] Entity %d of class %s has no finite position, skipped\n", entityId, typeName);
  return false;
}
