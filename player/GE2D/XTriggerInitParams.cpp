/*
 * Turns one XML element of a level file into a trigger record: defaults first, then texts, then
 * numbers, and a finite test on the position at the end. Text limits come from sizeof at each
 * call, so the 32-byte names and the 128-byte strings are cut at their own lengths. A false return
 * leaves the record filled.
 */
#include "GE2D/XTriggerInitParams.h"

#include <cmath>
#include <cstring>

#include "Base/Trace.h"
#include "GE2D/Map/XmlAttributes.h"

using namespace MapXml;

void XTriggerInitParams::reset() { *this = XTriggerInitParams(); }

bool XTriggerInitParams::read(const TiXmlElement& element) {
  // This also zeroes extra, which nothing below fills.
  reset();
  // Absence alone selects the default class; a present but empty attribute takes the first branch.
  if (element.Attribute("trigTypeName"))
    textAttributeTraced(element, "trigTypeName", trigTypeName, sizeof trigTypeName);
  else
    std::strcpy(trigTypeName, "XTrigger");
  textAttributeTraced(element, "motionName", motionName, sizeof motionName);
  textAttributeTraced(element, "trigInCommand", trigInCommand, sizeof trigInCommand);
  textAttributeTraced(element, "trigOutCommand", trigOutCommand, sizeof trigOutCommand);
  textAttributeTraced(element, "trigInStr", trigInStr, sizeof trigInStr);
  textAttributeTraced(element, "trigOutStr", trigOutStr, sizeof trigOutStr);

  // The key is spelled differently from the field and is looked up exactly as written, so changing
  // the string would stop it matching elements that use this spelling.
  triggerId = decimalAttribute(&element, "trigglerId");
  chainTriggerId = decimalAttribute(&element, "chainTriggerId");
  x = realAttribute(&element, "initialPositionX");
  y = realAttribute(&element, "initialPositionY");
  z = realAttribute(&element, "initialPositionZ");
  isHide = decimalAttribute(&element, "isHide");
  isNeedSave = decimalAttribute(&element, "isNeedSave");
  isDynamic = decimalAttribute(&element, "isDynamic");
  trigBindEntityID = decimalAttribute(&element, "trigBindEntityID");
  trigTrigEntityID = decimalAttribute(&element, "trigTrigEntityID");
  trigToEntityID = decimalAttribute(&element, "trigToEntityID");
  trigEventID = decimalAttribute(&element, "trigEventID");
  trigTotalCnt = decimalAttribute(&element, "trigTotalCnt");
  trigAreaStartX = truncatedAttribute(&element, "trigAreaStartX");
  trigAreaStartY = truncatedAttribute(&element, "trigAreaStartY");
  trigAreaEndX = truncatedAttribute(&element, "trigAreaEndX");
  trigAreaEndY = truncatedAttribute(&element, "trigAreaEndY");
  trigInParam1 = truncatedAttribute(&element, "trigInParam1");
  trigInParam2 = truncatedAttribute(&element, "trigInParam2");
  trigOutParam1 = truncatedAttribute(&element, "trigOutParam1");
  trigOutParam2 = truncatedAttribute(&element, "trigOutParam2");
  delayIn = realAttribute(&element, "delayIn");
  delayOut = realAttribute(&element, "delayOut");
  globle = decimalAttribute(&element, "globle");

  // The delays are not part of this test. It runs after the id and class are read, so the trace
  // can name the trigger.
  if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) return true;
  trace(__FILE__, __LINE__, true, false, false,
        "[XTriggerInitParams] Trigger %d of class %s has no finite position, skipped\n", triggerId, trigTypeName);
  return false;
}
