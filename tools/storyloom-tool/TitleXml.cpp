#include "TitleXml.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

bool TitleXml::WholeNumber(const char* text, int& value) {
  if (!text || !*text) return false;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  while (*end == ' ') ++end;
  if (*end || n < -1000000000L || n > 1000000000L) return false;
  value = static_cast<int>(n);
  return true;
}

int TitleXml::ErrorLine(const TiXmlDocument& document, const std::string& path) {
  int row = document.ErrorRow();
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
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string TitleXml::Folder(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}
