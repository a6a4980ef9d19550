#pragma once
#include <tinyxml.h>

struct waf_file;

// A TinyXML document that can also load straight from an open archive member.
class WafXmlDocument : public TiXmlDocument {
 public:
  using TiXmlDocument::LoadFile;
  // Reads the member from its current position to its size and parses it;
  // false with TinyXML's error set when it is missing, empty, short or invalid.
  bool LoadFile(waf_file* file, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
};
