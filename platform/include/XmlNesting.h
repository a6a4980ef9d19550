#pragma once
#include <cstddef>
#include <string>

// The XML parser descends one call per element and its documents free their
// children the same way, so a document nested without bound runs it off the
// stack. Title formats need a few levels (a configuration tree, the deepest,
// stays under 70): every XML text is measured here before it is parsed.
class XmlNesting {
 public:
  static constexpr int kMaxDepth = 256;

  // The reason a text nested deeper than kMaxDepth is refused, for its line.
  static std::string Reason();

  // True when no element of `text` opens deeper than `limit` (a format with
  // readers of its own that recurse may ask for less). Comments,
  // declarations, character data and quoted attribute values are skipped as
  // the parser skips them.
  static bool Within(const char* text, std::size_t size, int limit = kMaxDepth);
  static bool Within(const std::string& text, int limit = kMaxDepth) { return Within(text.data(), text.size(), limit); }

  // True when the file at `path` may go to the parser: a regular file
  // nested no deeper than kMaxDepth. A refusal is reported in one line
  // ("<path>: nested deeper than ..." or "... is not a regular file"); a file
  // that does not open is left to the parser, which fails on it as before.
  static bool AdmitFile(const std::string& path);
};
