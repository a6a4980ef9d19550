#include "XmlNesting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "TitleFile.h"

namespace {

// The parser's character classes, byte by byte in the "C" locale: white
// space is isspace's, and every byte from 127 up passes for a letter.
bool Space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool Letter(unsigned char c) { return c >= 127 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool NameByte(unsigned char c) {
  return Letter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == ':';
}

// The bytes the parser takes for one character led by `lead` in a UTF-8 text.
int Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

bool SameAnyCase(const char* text, std::size_t size, const char* word) {
  const std::size_t length = std::strlen(word);
  if (size < length) return false;
  for (std::size_t k = 0; k < length; ++k) {
    const unsigned char c = static_cast<unsigned char>(text[k]);
    if ((c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) != static_cast<unsigned char>(word[k])) return false;
  }
  return true;
}

// Reads a text as the parser does, node by node, keeping the elements open
// on a stack of its own. Where the parser would fail, reading stops: the
// parser stops there too, so nothing after counts.
class ParserReading {
 public:
  ParserReading(const char* text, std::size_t size, int limit)
      : mText(text), mSize(std::find(text, text + size, '\0') - text), mLimit(limit) {}

  XmlNesting::Reading Run();

 private:
  unsigned char At(std::size_t k) const { return k < mSize ? static_cast<unsigned char>(mText[k]) : 0; }
  bool Starts(const char* word) const {
    const std::size_t length = std::strlen(word);
    return mAt + length <= mSize && std::memcmp(mText + mAt, word, length) == 0;
  }
  bool StartsAnyCase(const char* word) const { return SameAnyCase(mText + mAt, mSize - mAt, word); }
  std::size_t Find(const char* word, std::size_t from) const { return std::string_view(mText, mSize).find(word, from); }

  void SkipSpace();
  bool Char(std::string* value);
  bool Entity(std::string* value);
  bool TextUntil(char end, std::string* value);
  bool Name();
  bool Attribute(std::string* value);
  bool Declaration(std::string* encoding);
  void Unknown();
  int Line(std::size_t at) const { return 1 + static_cast<int>(std::count(mText, mText + at, '\n')); }

  const char* mText;
  std::size_t mSize;
  int mLimit;
  std::size_t mAt = 0;
  bool mUtf8 = false;
  XmlNesting::Reading mReading;
};

void ParserReading::SkipSpace() {
  for (;;) {
    // A UTF-8 text's white space takes in the byte-order marks.
    if (mUtf8 && At(mAt) == 0xEF &&
        ((At(mAt + 1) == 0xBB && At(mAt + 2) == 0xBF) ||
         (At(mAt + 1) == 0xBF && (At(mAt + 2) == 0xBE || At(mAt + 2) == 0xBF)))) {
      mAt += 3;
    } else if (mAt < mSize && Space(At(mAt))) {
      ++mAt;
    } else {
      return;
    }
  }
}

// One character of a value: in a UTF-8 text a lead byte takes its followers
// whatever they are (a quote, a '<'), and an entity runs to its ';'.
bool ParserReading::Char(std::string* value) {
  if (mUtf8) {
    const int length = Utf8Length(At(mAt));
    if (length > 1) {
      // The parser would step over the text's end and read on past it.
      if (mAt + static_cast<std::size_t>(length) > mSize) {
        mReading.overrun = true;
        return false;
      }
      if (value) value->append(mText + mAt, static_cast<std::size_t>(length));
      mAt += static_cast<std::size_t>(length);
      return true;
    }
  }
  if (At(mAt) == '&') return Entity(value);
  if (value) value->push_back(mText[mAt]);
  ++mAt;
  return true;
}

bool ParserReading::Entity(std::string* value) {
  if (At(mAt + 1) == '#' && At(mAt + 2)) {
    // A character reference: the parser finds the first ';' and checks the
    // digits back from it only as far as the nearest 'x' (or '#'), so what
    // lies between, quotes and tags too, belongs to the reference.
    const bool hex = At(mAt + 2) == 'x';
    if (hex && !At(mAt + 3)) return false;
    const std::size_t semicolon = Find(";", mAt + (hex ? 3 : 2));
    if (semicolon == std::string_view::npos) return false;
    unsigned long code = 0;
    unsigned long scale = 1;
    for (std::size_t k = semicolon - 1; At(k) != (hex ? 'x' : '#'); --k) {
      const unsigned char c = At(k);
      unsigned long digit;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (hex && c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else
        return false;
      code += scale * digit;
      scale *= hex ? 16 : 10;
    }
    if (value) value->push_back(static_cast<char>(code));
    mAt = semicolon + 1;
    return true;
  }
  static const std::pair<const char*, char> kNamed[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  for (const auto& named : kNamed) {
    if (Starts(named.first)) {
      if (value) value->push_back(named.second);
      mAt += std::strlen(named.first);
      return true;
    }
  }
  // An '&' that starts no reference is dropped.
  if (!mReading.bareAmpersandLine) mReading.bareAmpersandLine = Line(mAt);
  ++mAt;
  return true;
}

// A value up to `end`; the parser wants something after it.
bool ParserReading::TextUntil(char end, std::string* value) {
  while (mAt < mSize && mText[mAt] != end)
    if (!Char(value)) return false;
  if (mAt >= mSize) return false;
  ++mAt;
  return mAt < mSize;
}

bool ParserReading::Name() {
  if (!(Letter(At(mAt)) || At(mAt) == '_')) return false;
  while (mAt < mSize && NameByte(At(mAt))) ++mAt;
  return true;
}

bool ParserReading::Attribute(std::string* value) {
  SkipSpace();
  if (!Name()) return false;
  SkipSpace();
  if (At(mAt) != '=') return false;
  ++mAt;
  SkipSpace();
  const unsigned char quote = At(mAt);
  if (quote == '\'' || quote == '"') {
    ++mAt;
    return TextUntil(static_cast<char>(quote), value);
  }
  // An unquoted value runs to white space, '/' or '>'; a quote in it fails.
  while (mAt < mSize && !Space(At(mAt)) && At(mAt) != '/' && At(mAt) != '>') {
    if (At(mAt) == '\'' || At(mAt) == '"') return false;
    if (value) value->push_back(mText[mAt]);
    ++mAt;
  }
  return true;
}

// "<?xml" to the first '>' outside the quoted values of its version,
// encoding and standalone.
bool ParserReading::Declaration(std::string* encoding) {
  mAt += 5;
  while (mAt < mSize) {
    if (At(mAt) == '>') {
      ++mAt;
      return true;
    }
    SkipSpace();
    if (StartsAnyCase("version") || StartsAnyCase("standalone")) {
      if (!Attribute(nullptr)) return false;
    } else if (StartsAnyCase("encoding")) {
      encoding->clear();
      if (!Attribute(encoding)) return false;
    } else {
      while (mAt < mSize && At(mAt) != '>' && !Space(At(mAt))) ++mAt;
    }
  }
  return false;
}

// Any other markup: "<!", "</" at the top, "<?", "<" before a quote... runs
// to the first '>'.
void ParserReading::Unknown() {
  ++mAt;
  while (mAt < mSize && At(mAt) != '>') ++mAt;
  if (mAt < mSize) ++mAt;
}

XmlNesting::Reading ParserReading::Run() {
  // The parser takes a text for UTF-8 when it starts with a byte-order mark
  // or the first declaration at its top says so (or names no encoding).
  mUtf8 = At(0) == 0xEF && At(1) == 0xBB && At(2) == 0xBF;
  bool encodingKnown = mUtf8;
  std::vector<std::pair<std::size_t, std::size_t>> open;  // each open element's name
  for (;;) {
    SkipSpace();
    if (mAt >= mSize) break;
    if (At(mAt) != '<') {
      // Text in an element, to the next '<' (the document's top holds none).
      if (open.empty() || !TextUntil('<', nullptr)) break;
      --mAt;
      continue;
    }
    if (!open.empty() && Starts("</")) {
      // The end tag: "</" and the name, white space and '>'.
      const auto name = open.back();
      mAt += 2;
      if (mSize - mAt < name.second || std::memcmp(mText + mAt, mText + name.first, name.second) != 0) break;
      mAt += name.second;
      SkipSpace();
      if (At(mAt) != '>') break;
      ++mAt;
      open.pop_back();
      continue;
    }
    if (StartsAnyCase("<?xml")) {
      std::string encoding;
      const bool read = Declaration(&encoding);
      if (open.empty() && !encodingKnown) {
        encodingKnown = true;
        mUtf8 = encoding.empty() || SameAnyCase(encoding.data(), encoding.size(), "utf-8") ||
                SameAnyCase(encoding.data(), encoding.size(), "utf8");
      }
      if (!read) break;
    } else if (Starts("<!--")) {
      const std::size_t end = Find("-->", mAt + 4);
      mAt = end == std::string_view::npos ? mSize : end + 3;
    } else if (Starts("<![CDATA[")) {
      const std::size_t end = Find("]]>", mAt + 9);
      if (end == std::string_view::npos || end + 3 >= mSize) break;
      mAt = end + 3;
    } else if (!Starts("<!") && (Letter(At(mAt + 1)) || At(mAt + 1) == '_')) {
      // An element: counted as it opens, an empty one too.
      const std::size_t start = mAt;
      const int depth = static_cast<int>(open.size()) + 1;
      mReading.depth = std::max(mReading.depth, depth);
      if (depth > mLimit) break;
      ++mAt;
      SkipSpace();
      const std::size_t name = mAt;
      if (!Name()) break;
      const std::size_t nameEnd = mAt;
      int attributes = 0;
      bool more = true;
      for (;;) {
        SkipSpace();
        if (mAt >= mSize) {
          more = false;
        } else if (At(mAt) == '/') {
          ++mAt;
          more = At(mAt) == '>';
          ++mAt;
        } else if (At(mAt) == '>') {
          ++mAt;
          open.emplace_back(name, nameEnd - name);
        } else if (!Attribute(nullptr)) {
          more = false;
        } else {
          ++attributes;
          if (attributes > mReading.attributes) {
            mReading.attributes = attributes;
            mReading.attributesLine = Line(start);
          }
          if (attributes > XmlNesting::kMaxAttributes) more = false;
          continue;
        }
        break;
      }
      if (!more) break;
    } else {
      Unknown();
    }
  }
  return mReading;
}

// The in-place parser's reading (its default flags): byte by byte, with no
// entity able to swallow a quote or a '<', and quotes allowed in names. It throws where this stops.
class InSituReading {
 public:
  InSituReading(const char* text, std::size_t size, int limit)
      : mText(text), mSize(std::find(text, text + size, '\0') - text), mLimit(limit) {}

  XmlNesting::Reading Run();

 private:
  unsigned char At(std::size_t k) const { return k < mSize ? static_cast<unsigned char>(mText[k]) : 0; }
  static bool Space(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  static bool NameByte(unsigned char c) { return c && !Space(c) && c != '/' && c != '>' && c != '?'; }
  static bool AttributeByte(unsigned char c) { return NameByte(c) && c != '<' && c != '=' && c != '!'; }
  void SkipSpace() {
    while (Space(At(mAt))) ++mAt;
  }
  // Past the next `word`; false at the text's end.
  bool SkipPast(const char* word) {
    const std::size_t end = std::string_view(mText, mSize).find(word, mAt);
    if (end == std::string_view::npos) return false;
    mAt = end + std::strlen(word);
    return true;
  }
  bool Doctype();
  bool Other();

  const char* mText;
  std::size_t mSize;
  int mLimit;
  std::size_t mAt = 0;
  XmlNesting::Reading mReading;
};

// "<!DOCTYPE " to its '>', over bracketed parts that may hold one.
bool InSituReading::Doctype() {
  while (At(mAt) != '>') {
    if (!At(mAt)) return false;
    if (At(mAt++) != '[') continue;
    for (int brackets = 1; brackets > 0; ++mAt) {
      if (!At(mAt)) return false;
      if (At(mAt) == '[') ++brackets;
      if (At(mAt) == ']') --brackets;
    }
  }
  ++mAt;
  return true;
}

// Any other "<!" node, to its '>'.
bool InSituReading::Other() {
  ++mAt;
  while (At(mAt) != '>')
    if (!At(mAt++)) return false;
  ++mAt;
  return true;
}

XmlNesting::Reading InSituReading::Run() {
  if (At(0) == 0xEF && At(1) == 0xBB && At(2) == 0xBF) mAt = 3;
  int depth = 0;
  for (;;) {
    SkipSpace();
    if (mAt >= mSize) break;
    if (At(mAt) != '<') {
      // Data runs to the next '<'; at the top it is an error.
      if (depth == 0) break;
      while (mAt < mSize && At(mAt) != '<') ++mAt;
      continue;
    }
    if (depth > 0 && At(mAt + 1) == '/') {
      mAt += 2;
      while (NameByte(At(mAt))) ++mAt;
      SkipSpace();
      if (At(mAt) != '>') break;
      ++mAt;
      --depth;
      continue;
    }
    ++mAt;
    const std::string_view rest(mText + mAt, mSize - mAt);
    bool read;
    if (At(mAt) == '?') {
      ++mAt;
      read = SkipPast("?>");
    } else if (rest.compare(0, 3, "!--") == 0) {
      mAt += 3;
      read = SkipPast("-->");
    } else if (rest.compare(0, 8, "![CDATA[") == 0) {
      mAt += 8;
      read = SkipPast("]]>");
    } else if (rest.compare(0, 8, "!DOCTYPE") == 0 && Space(At(mAt + 8))) {
      mAt += 9;
      read = Doctype();
    } else if (At(mAt) == '!') {
      read = Other();
    } else {
      // An element, counted as it opens: a name, attributes of quoted
      // values, then "/>" or '>' and its content.
      const std::size_t name = mAt;
      while (NameByte(At(mAt))) ++mAt;
      if (mAt == name) break;
      mReading.depth = std::max(mReading.depth, depth + 1);
      if (depth + 1 > mLimit) break;
      SkipSpace();
      int attributes = 0;
      read = true;
      while (read && AttributeByte(At(mAt))) {
        while (AttributeByte(At(mAt))) ++mAt;
        SkipSpace();
        const unsigned char equals = At(mAt++);
        SkipSpace();
        const unsigned char quote = At(mAt++);
        read = equals == '=' && (quote == '\'' || quote == '"');
        while (read && At(mAt) != quote) read = At(mAt++) != 0;
        ++mAt;
        SkipSpace();
        mReading.attributes = std::max(mReading.attributes, ++attributes);
      }
      if (!read) break;
      if (At(mAt) == '>') {
        ++mAt;
        ++depth;
      } else if (At(mAt) == '/' && At(mAt + 1) == '>') {
        mAt += 2;
      } else {
        break;
      }
      continue;
    }
    if (!read) break;
  }
  return mReading;
}

}  // namespace

XmlNesting::Reading XmlNesting::Read(const char* text, std::size_t size, int limit, Parser parser) {
  if (parser == Parser::kText) return ParserReading(text, size, limit).Run();
  if (parser == Parser::kInSitu) return InSituReading(text, size, limit).Run();
  // The file load turns "\r\n" and a lone '\r' into '\n' and ends at a NUL.
  std::string loaded;
  loaded.reserve(size);
  for (std::size_t i = 0; i < size && text[i]; ++i) {
    if (text[i] != '\r') {
      loaded.push_back(text[i]);
    } else {
      loaded.push_back('\n');
      if (i + 1 < size && text[i + 1] == '\n') ++i;
    }
  }
  return ParserReading(loaded.data(), loaded.size(), limit).Run();
}

std::string XmlNesting::Refusal(const char* text, std::size_t size, int limit, Parser parser) {
  const Reading reading = Read(text, size, limit, parser);
  if (reading.depth > limit) return "nested deeper than " + std::to_string(limit) + " levels";
  if (parser != Parser::kInSitu && reading.attributes > kMaxAttributes)
    return "an element at line " + std::to_string(reading.attributesLine) + " has more than " +
           std::to_string(kMaxAttributes) + " attributes";
  if (reading.overrun) return "cut short inside a character";
  if (reading.bareAmpersandLine)
    return "an '&' at line " + std::to_string(reading.bareAmpersandLine) +
           " starts no reference: write \"&amp;\" for the character itself";
  return std::string();
}

std::string XmlNesting::FileRefusal(const std::string& path) {
  // Without O_NONBLOCK a named pipe would hold the open until a writer comes.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "";
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return "is not a regular file";
  }
  if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
    close(fd);
    return "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
  }
  std::vector<char> text;
  char chunk[64 * 1024];
  ssize_t got;
  while ((got = read(fd, chunk, sizeof chunk)) > 0) text.insert(text.end(), chunk, chunk + got);
  close(fd);
  return Refusal(text.data(), text.size(), kMaxDepth, Parser::kFile);
}

bool XmlNesting::AdmitFile(const std::string& path) {
  const std::string refusal = FileRefusal(path);
  if (refusal.empty()) return true;
  TitleFile::Report(path, refusal);
  return false;
}
