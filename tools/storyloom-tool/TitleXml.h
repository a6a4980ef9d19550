#pragma once
#include <algorithm>
#include <cstddef>
#include <iterator>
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
  // Whether a file's bytes are UTF-16 (by its byte-order mark, or a '<'
  // followed by a zero byte), which the readers take for no XML.
  static bool Utf16(const std::string& bytes);
  // Loads an XML file as the player loads it: its nesting and references
  // read first, then the parser. False with what is wrong and its line
  // ("UTF-16: save it as UTF-8" for a file in UTF-16).
  static bool Load(TiXmlDocument& document, const std::string& path, std::string& why, int& line);
  static const char* TextOf(const TiXmlElement* e);
  // A text without its leading and trailing spaces.
  static std::string Trimmed(const std::string& text);
  // The folder of a file, with its slash; "" for a bare name.
  static std::string Folder(const std::string& file);
  // Whether a value is one of those a reader gives a meaning to.
  template <std::size_t N>
  static bool OneOf(int value, const int (&set)[N]) {
    return std::find(std::begin(set), std::end(set), value) != std::end(set);
  }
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
