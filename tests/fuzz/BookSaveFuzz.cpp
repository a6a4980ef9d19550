// The five sections of the title save file "Book.dat" (with collections
// configured) read from any bytes after the header, written again, and the
// written file read back: it must load and write the same bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ConfigSystem/ConfigFile.h"
#include "UserArchive/TitleArchiver.h"

namespace {

// The value of StartBook and the node under Book are both Fox; rename them together. The adjacent
// literals join into one string, so the closing tags on the last line must balance every node
// opened above.
const char kConfig[] =
    "<config><node name=\"Root\" nodeType=\"childNode\"><props nodeType=\"nodeProperty\">"
    "<p name=\"StartBook\" type=\"string\" value=\"Fox\"/></props></node>"
    "<node name=\"Book\" nodeType=\"childNode\"><node name=\"Fox\" nodeType=\"childNode\">"
    "<node name=\"Achievements\" nodeType=\"childNode\">"
    "<node name=\"1\" nodeType=\"childNode\"><props nodeType=\"nodeProperty\">"
    "<p name=\"type\" type=\"int\" value=\"2\"/><p name=\"goal\" type=\"int\" value=\"3\"/>"
    "<p name=\"bEnablePageMapping\" type=\"int\" value=\"1\"/>"
    "<p name=\"PageMapping0\" type=\"string\" value=\"3_1(3_2,3_5 to 3_8)\"/></props></node>"
    "<node name=\"2\" nodeType=\"childNode\"><props nodeType=\"nodeProperty\">"
    "<p name=\"type\" type=\"int\" value=\"2\"/><p name=\"goal\" type=\"int\" value=\"2\"/>"
    "<p name=\"excludeCount\" type=\"int\" value=\"1\"/><p name=\"exclude1\" type=\"string\" value=\"x\"/>"
    "</props></node>"
    "<node name=\"10\" nodeType=\"childNode\"><props nodeType=\"nodeProperty\">"
    "<p name=\"type\" type=\"int\" value=\"1\"/><p name=\"goal\" type=\"int\" value=\"3\"/></props></node>"
    "<node name=\"11\" nodeType=\"childNode\"><props nodeType=\"nodeProperty\">"
    "<p name=\"type\" type=\"int\" value=\"3\"/><p name=\"goal\" type=\"int\" value=\"3\"/></props></node>"
    "</node></node></node></config>";

// Magic, then schema, each with its low byte first: a word 0x01020304 becomes 04 03 02 01. These
// eight bytes are fixed so that the input is spent on the sections and not on guessing the header.
std::vector<unsigned char> header() {
  std::vector<unsigned char> bytes;
  for (std::uint32_t word : {kTitleArchiveMagic, kTitleArchiveSchema})
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(word >> (8 * i)));
  return bytes;
}

// The sections follow the header in the order getRecords gives them. Only the bytes up to the
// writer's position are taken, as the buffer may be longer than what was written.
std::vector<unsigned char> written(PlayerProfile& profile) {
  BinaryAccess::SaveWriter writer;
  writer.Write(profile.mMagic);
  writer.Write(profile.mSchema);
  for (auto& entry : profile.getRecords()) entry.second->serialize(writer);
  return std::vector<unsigned char>(writer.GetBuffer().begin(), writer.GetBuffer().begin() + writer.GetPosition());
}

// The configuration the sections read, loaded once.
void loadConfiguration() {
  // The reading-path section tells its clue on standard output.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
  // literal.
  char folder[] = "/tmp/fuzz-book-XXXXXX";
  if (!::mkdtemp(folder)) std::abort();
  const std::string path = std::string(folder) + "/config.xml";
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // load opens the file.
  std::ofstream(path) << kConfig;
  if (!gConfigFile.load(path.c_str())) std::abort();
  // The file goes first because rmdir removes only an empty folder.
  std::remove(path.c_str());
  ::rmdir(folder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A local static is initialised on the first call only, so every later input shares the one
  // loaded configuration.
  static const bool configured = (loadConfiguration(), true);
  (void)configured;
  std::vector<unsigned char> bytes = header();
  bytes.insert(bytes.end(), data, data + size);
  PlayerProfile first("/nonexistent/Book.dat");
  RegisterTitleSections(first);
  // The result is ignored on purpose: arbitrary bytes may be refused, and whatever the sections
  // hold afterwards must still be writable.
  first.loadBytes(bytes);
  const std::vector<unsigned char> once = written(first);

  // A fresh profile, so nothing left in the first one can hide a value that was not written.
  PlayerProfile second("/nonexistent/Book.dat");
  RegisterTitleSections(second);
  // These bytes came from the program's own writer, so here a refusal is a failure.
  if (!second.loadBytes(once)) std::abort();
  // The comparison is with the first writing, not with the input, which need not be in the form
  // the writer produces.
  if (written(second) != once) std::abort();
  return 0;
}
