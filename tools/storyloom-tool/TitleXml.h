#pragma once
#include <string>

class TiXmlDocument;
class TiXmlElement;

// How the title and game checks read what an author wrote: numbers as the
// author meant them, paths with either slash, read errors at their line.
class TitleXml {
 public:
  // The whole text as a decimal number, as the author meant it; atoi would
  // read "zero" as 0 and "2x" as 2.
  static bool WholeNumber(const char* text, int& value);
  // The line of a file's read error. TinyXML places one at the end of the
  // file (a file cut short) at no line: it is at the last line that holds
  // anything.
  static int ErrorLine(const TiXmlDocument& document, const std::string& path);
  static std::string Slashed(std::string path);
  static const char* TextOf(const TiXmlElement* e);
  // Every element of an XML tree, depth first.
  template <typename F>
  static void Walk(const TiXmlElement* e, F&& visit);
};

#include <tinyxml.h>

template <typename F>
void TitleXml::Walk(const TiXmlElement* e, F&& visit) {
  for (; e; e = e->NextSiblingElement()) {
    visit(e);
    Walk(e->FirstChildElement(), visit);
  }
}
