/*
 * Reads what an author wrote: whole numbers, paths, element text and XML files. Load is the
 * longest path: the raw bytes go through Utf16, then XmlNesting, and then the parser gets the
 * file, with the first refusal giving the reason and line. ErrorLine serves its last step, when
 * the parser itself fails. The other helpers are independent and keep no state.
 */
#include "TitleXml.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "XmlFile.h"
#include "XmlNesting.h"

bool TitleXml::WholeNumber(const char* text, int& value) {
  if (!text || !*text) return false;
  char* end = nullptr;
  // A number too large for long comes back as its extreme value, which the range test below
  // refuses. "12 " gives 12; "12 3" stops at the 3 and fails, leaving value untouched.
  const long n = std::strtol(text, &end, 10);
  while (*end == ' ') ++end;
  if (*end || n < -1000000000L || n > 1000000000L) return false;
  value = static_cast<int>(n);
  return true;
}

int TitleXml::ErrorLine(const TiXmlDocument& document, const std::string& path) {
  int row = document.ErrorRow();
  // A scan is needed only for an error without a row. A file of "<a>", "<b>" and a blank line
  // gives 2; if no line holds anything, TinyXML's row stands.
  if (row > 0 || !document.Error()) return row;
  std::ifstream file(path);
  std::string line;
  for (int number = 1; std::getline(file, line); ++number)
    if (line.find_first_not_of(" \t\r") != std::string::npos) row = number;
  return row;
}

std::string TitleXml::Slashed(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

const char* TitleXml::TextOf(const TiXmlElement* e) { return e && e->GetText() ? e->GetText() : ""; }

std::string TitleXml::Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  // For "  ab " first is 2 and the last kept index 3, so two characters are copied. Tabs stay.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string TitleXml::Folder(const std::string& file) {
  // Only '/' counts, so a path with backslashes must go through Slashed first.
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

bool TitleXml::Utf16(const std::string& bytes) {
  if (bytes.size() < 2) return false;
  const unsigned char a = static_cast<unsigned char>(bytes[0]), b = static_cast<unsigned char>(bytes[1]);
  return (a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF) || (a == '<' && b == 0) || (a == 0 && b == '<');
}

bool TitleXml::Load(TiXmlDocument& document, const std::string& path, std::string& why, int& line) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string bytes = text.str();
  // Must come before the nesting check, which would otherwise be given the UTF-16 bytes.
  if (Utf16(bytes)) {
    why = "UTF-16: save it as UTF-8";
    line = 1;
    return false;
  }
  const XmlNesting::Reading reading =
      XmlNesting::Read(bytes.data(), bytes.size(), XmlNesting::kMaxDepth, XmlNesting::Parser::kFile);
  why = XmlNesting::Refusal(bytes.data(), bytes.size(), XmlNesting::kMaxDepth, XmlNesting::Parser::kFile);
  if (!why.empty()) {
    line = reading.bareAmpersandLine ? reading.bareAmpersandLine : reading.attributesLine;
    return false;
  }
  // A folder reads as no text above: the door says what it is.
  if (!XmlFile::LoadOwnFile(document, path, &why) && !why.empty()) {
    line = 0;
    return false;
  }
  if (document.Error() || !document.RootElement()) {
    why = document.Error() ? document.ErrorDesc() : "it holds no element";
    line = ErrorLine(document, path);
    return false;
  }
  return true;
}
