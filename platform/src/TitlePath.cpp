/*
 * Normalises a relative path to parts joined by '/', dropping "." and empty parts and letting ".."
 * remove the part before it. On failure the output is left untouched.
 */
#include "TitlePath.h"

#include <cctype>
#include <vector>

bool TitlePath::Resolve(const std::string& path, std::string& out) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  if (path[0] == '/' || path[0] == '\\') return false;
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') return false;

  std::vector<std::string> parts;
  std::string part;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    // A separator supplied past the end flushes the last part through the same branch.
    const char c = i < path.size() ? path[i] : '/';
    if (c != '/' && c != '\\') {
      part += c;
      continue;
    }
    if (part == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
  }
  // "a/.." names nothing and fails.
  if (parts.empty()) return false;

  std::string joined;
  for (const std::string& p : parts) {
    if (!joined.empty()) joined += '/';
    joined += p;
  }
  out = joined;
  return true;
}
