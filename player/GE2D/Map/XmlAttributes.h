#pragma once
#include <tinyxml.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Base/Trace.h"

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

// Truncated toward zero; beyond the int range saturates, not a number is 0.
inline int saturatedInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

// The leading decimal digits, saturating beyond the int range.
inline int decimalAttribute(const TiXmlElement* element, const char* name) {
  const char* text = element->Attribute(name);
  if (!text) return 0;
  const long long value = std::strtoll(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// A real attribute as an int, truncated toward zero and saturating.
inline int truncatedAttribute(const TiXmlElement* element, const char* name) {
  double value = 0;
  element->QueryDoubleAttribute(name, &value);
  return saturatedInt(value);
}

// Copies a present attribute into a field of `size` bytes; false when the
// text had to be cut to fit. An absent attribute leaves the field alone.
inline bool textAttribute(const TiXmlElement* element, const char* name, char* field, std::size_t size) {
  const char* text = element->Attribute(name);
  if (!text) return true;
  const std::size_t length = std::strlen(text);
  const std::size_t kept = length < size ? length : size - 1;
  std::memcpy(field, text, kept);
  field[kept] = '\0';
  return kept == length;
}

// The same, tracing a cut text.
inline void textAttributeTraced(const TiXmlElement& element, const char* name, char* field, std::size_t size) {
  if (!textAttribute(&element, name, field, size))
    trace(__FILE__, __LINE__, false, false, false,
          "[XmlAttributes] Level attribute %s is longer than %u characters, cut to \"%s\"\n", name,
          static_cast<unsigned>(size - 1), field);
}

}  // namespace MapXml
