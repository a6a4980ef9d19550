#include "JsonText.h"

#include <sstream>

namespace ZuliHost {

namespace {

// The deepest nesting of arrays and objects, strings skipped.
int NestingDepth(const std::string& text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

std::string OneLine(const std::string& text) {
  std::string line;
  bool space = false;
  for (char c : text) {
    if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
      space = !line.empty();
      continue;
    }
    if (space) line += ' ';
    space = false;
    line += c;
  }
  return line;
}

}  // namespace

bool ParseJsonText(const std::string& text, Json::Value& out, std::string& why) {
  if (NestingDepth(text) > kMaxJsonDepth) {
    why = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  Json::CharReaderBuilder builder;
  builder["stackLimit"] = 2 * kMaxJsonDepth;  // a second guard, never reached
  std::istringstream in(text);
  std::string errors;
  try {
    if (Json::parseFromStream(builder, in, &out, &errors)) return true;
  } catch (const Json::Exception& e) {
    errors = e.what();
  }
  why = "not valid JSON (" + OneLine(errors) + ")";
  return false;
}

}  // namespace ZuliHost
