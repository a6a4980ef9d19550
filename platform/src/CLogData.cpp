#include "CLogData.h"

namespace {

// Fields are tab-separated on one line: tabs and line ends inside a field
// become spaces so that a record can never split or shift.
std::string Clean(const std::string& field) {
  std::string out = field;
  for (char& c : out)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return out;
}

}  // namespace

std::string CLogData::ToLine() const {
  std::string line = Clean(mName);
  for (const std::string& field : mFields) line += "\t" + Clean(field);
  return line;
}
