#pragma once
#include <tinyxml.h>

#include <cfloat>
#include <cmath>

// Attribute reads of the level XML files: a missing or unreadable attribute
// reads as 0, an integer takes the leading digits ("12.75" reads as 12) and a
// real is read as a double.
namespace MapXml {

inline int intAttribute(const TiXmlElement* element, const char* name) {
  int value = 0;
  element->QueryIntAttribute(name, &value);
  return value;
}

// Out of the float range saturates instead of overflowing the conversion.
inline float realAttribute(const TiXmlElement* element, const char* name) {
  double value = 0;
  element->QueryDoubleAttribute(name, &value);
  if (value > FLT_MAX) return HUGE_VALF;
  if (value < -FLT_MAX) return -HUGE_VALF;
  return static_cast<float>(value);
}

}  // namespace MapXml
