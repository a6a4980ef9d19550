#include "External/waf/WafXmlDocument.h"

#include <string>
#include <vector>

#include "External/waf/wafexp.h"
#include "XmlNesting.h"

bool WafXmlDocument::LoadFile(waf_file* file, TiXmlEncoding encoding) {
  // TinyXML keeps only a document's first error: the last load's goes first.
  ClearError();
  if (!file) {
    SetError(TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
    return false;
  }
  Clear();
  const int length = waf_size(file);
  if (length < 1) {
    SetError(TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
    return false;
  }
  std::vector<char> raw(static_cast<size_t>(length) + 1);
  if (waf_read(file, raw.data(), length) != length) {
    SetError(TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
    return false;
  }
  // Line ends as TinyXML's own file loader makes them: CR LF and a lone CR become LF.
  std::string text;
  text.reserve(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) {
    const char c = raw[static_cast<size_t>(i)];
    if (c == '\r') {
      text += '\n';
      if (i + 1 < length && raw[static_cast<size_t>(i) + 1] == '\n') ++i;
    } else {
      text += c;
    }
  }
  if (!XmlNesting::Within(text)) {
    SetError(TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
    return false;
  }
  Parse(text.c_str(), nullptr, encoding);
  return !Error();
}
