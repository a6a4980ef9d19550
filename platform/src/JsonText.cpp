/*
 * Parses JSON with jsoncpp behind a nesting limit, and can recover the beginning of a text that
 * was cut short. ParseJsonBeginning collects places where the text could end, adds the missing
 * closers and tries each candidate through ParseJsonText.
 */
#include "JsonText.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace ZuliHost {

namespace {

// The deepest nesting of arrays and objects, strings skipped.
int NestingDepth(const std::string& text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // An escaped character is skipped, so the quote in \\\" does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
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

// Bounds of the search for the readable beginning of a text cut short: the
// files it serves (profiles) are a few hundred bytes.
constexpr size_t kMaxBeginningBytes = 64 * 1024;
constexpr size_t kMaxBeginningTries = 64;

// Runs of white space become one space and the ends are trimmed, so a parser message of several
// lines fits into `why`.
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
  // Counted before parsing, since the reader recurses for each level.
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

// For {\"a\":1,\"b\":[2,3 the last cut lies before the second comma, and adding ]} gives
// {\"a\":1,\"b\":[2]}. The 3 is dropped, as it may be the start of a longer number.
bool ParseJsonBeginning(const std::string& text, Json::Value& out) {
  if (text.size() > kMaxBeginningBytes) return false;
  struct Cut {
    size_t length;
    std::string closers;
  };
  std::vector<Cut> cuts;
  std::string open;  // the closers of the arrays and objects open at this point, innermost last
  // Reversed, because the innermost array or object has to be closed first.
  auto closers = [&open] { return std::string(open.rbegin(), open.rend()); };
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      open += c == '[' ? ']' : '}';
      if (open.size() > static_cast<size_t>(kMaxJsonDepth)) return false;
      cuts.push_back({i + 1, closers()});
    } else if (c == ']' || c == '}') {
      // Mismatched brackets are not noticed here; the parser rejects such a candidate.
      if (!open.empty()) open.pop_back();
      cuts.push_back({i + 1, closers()});
    } else if (c == ',') {
      cuts.push_back({i, closers()});  // the comma goes
    }
  }
  if (!inString && !text.empty()) {
    const unsigned char last = static_cast<unsigned char>(text.back());
    // The end of the text is a cut only after white space or a closing quote, where the last value
    // cannot be half written.
    if (std::isspace(last) || last == '"') cuts.push_back({text.size(), closers()});
  }
  std::string why;
  size_t tries = 0;
  // Goes from the longest candidate to shorter ones, so the first that parses keeps the most data.
  for (auto cut = cuts.rbegin(); cut != cuts.rend() && tries < kMaxBeginningTries; ++cut, ++tries) {
    if (ParseJsonText(text.substr(0, cut->length) + cut->closers, out, why)) return true;
  }
  return false;
}

}  // namespace ZuliHost
