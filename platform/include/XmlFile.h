#pragma once
#include <string>

class TiXmlDocument;

// The one door from a file to the document parser's file load. The load
// itself trusts what it opens: a folder or a device opens as a file of
// unbounded length, and the length it then asks for does not fit in memory.
// So every XML file goes to it only through the checks that apply to it.
class XmlFile {
 public:
  // A file a title names: TitleFile::Admit (a name that leads outside the
  // title is refused), then XmlNesting::AdmitFile (only a regular file of
  // bounded size and nesting is parsed), then the load. A refusal is
  // reported once by the check that refused; false then, and for a file
  // that does not open or does not parse, as the load says. With `refusal`
  // the bounds' reason goes there, unreported, for a reader that is not the
  // file's own (the file's reader tells it in its own words).
  static bool LoadTitleFile(TiXmlDocument& document, const std::string& path, std::string* refusal = nullptr);
  // A file that is not a title's (the device's or a tool's input, named by
  // whoever runs it): XmlNesting::AdmitFile, then the load. With `refusal`
  // the check's reason goes there, unreported, for a reader that tells it
  // in its own line.
  static bool LoadOwnFile(TiXmlDocument& document, const std::string& path, std::string* refusal = nullptr);
};
