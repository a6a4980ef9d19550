#pragma once
#include <cstddef>
#include <string>

// The XML parser descends one call per element and its documents free their
// children the same way, so a document nested without bound runs it off the
// stack; it also checks each attribute against every one before it on the
// element, so an element of many attributes takes it quadratic time. Title
// formats need a few levels (a configuration tree, the deepest, stays under
// 70) and a few attributes: every XML text is read here before it is parsed,
// by the parser's own rules, so that no markup (a processing instruction, a
// declaration, a quote, an entity) hides an element from the count.
class XmlNesting {
 public:
  static constexpr int kMaxDepth = 256;
  static constexpr int kMaxAttributes = 256;
  // The largest XML file read (the configuration's bound): no title file
  // comes near it, and a larger one is read whole before it is parsed.
  static constexpr unsigned long long kMaxFileBytes = 64ull << 20;

  // Which parser reads the text, and how: the document parser (TinyXML)
  // over a text, or over a file as its file load hands it on (line ends made
  // '\n', up to a NUL); or the in-place parser (rapidxml, default flags) of
  // the widget's pages and sound projects, which checks no duplicates.
  enum class Parser { kText, kFile, kInSitu };

  // What the parser meets reading a text: the deepest element it opens (an
  // empty one counts), the most attributes one element has (and the line of
  // that element), and whether it would read past the text's end (a UTF-8
  // character cut short by it). Reading stops once an element opens deeper
  // than `limit` or has more than kMaxAttributes.
  struct Reading {
    int depth = 0;
    int attributes = 0;
    int attributesLine = 0;
    bool overrun = false;
    // The line of the first '&' that starts no reference, which the parser
    // drops without a word ("Dot & the duck" reads "Dot  the duck"); 0 for none.
    int bareAmpersandLine = 0;
  };
  static Reading Read(const char* text, std::size_t size, int limit, Parser parser = Parser::kText);

  // Why `text` may not go to the parser ("" when it may): nested deeper than
  // `limit` (a format with readers of its own that recurse may ask for less),
  // an element with too many attributes, a character cut short, or an '&'
  // that starts no reference (as a well-formed parser refuses it).
  static std::string Refusal(const char* text, std::size_t size, int limit = kMaxDepth, Parser parser = Parser::kText);
  static std::string Refusal(const std::string& text, int limit = kMaxDepth, Parser parser = Parser::kText) {
    return Refusal(text.data(), text.size(), limit, parser);
  }
  static bool Within(const char* text, std::size_t size, int limit = kMaxDepth) {
    return Refusal(text, size, limit).empty();
  }
  static bool Within(const std::string& text, int limit = kMaxDepth) { return Within(text.data(), text.size(), limit); }

  // True when the file at `path` may go to the parser's file load: a regular
  // file of at most kMaxFileBytes it reads within the bounds above. A refusal
  // is reported in one line ("<path>: nested deeper than ...", "... is larger
  // than 64 MiB" or "... is not a regular file"); a file that does not open
  // is left to the parser, which fails on it as before.
  static bool AdmitFile(const std::string& path);
  // Why AdmitFile refuses `path` ("" when it admits it), unreported.
  static std::string FileRefusal(const std::string& path);
};
