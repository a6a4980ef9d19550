#pragma once
#include <tinyxml.h>

#include <cassert>
#include <sstream>

// Reads the text of the first child element `keyName` of `elementToGet` as
// formatted stream input reads a T (leading white space skipped, stopping at
// the first character that cannot continue it). False, with `value` as it
// was, when there is no such child or it has no text; true otherwise, with
// `value` unchanged when the text does not start with a T.
template <typename T>
bool GetTextElementValue(TiXmlElement* elementToGet, const char* keyName, T& value) {
  assert(elementToGet);
  assert(keyName);
  const TiXmlElement* child = elementToGet->FirstChildElement(keyName);
  if (child == nullptr || child->GetText() == nullptr) return false;
  std::istringstream in(child->GetText());
  T read;
  // An out-of-range number fails the read instead of storing the range's end.
  if (in >> read) value = read;
  return true;
}
