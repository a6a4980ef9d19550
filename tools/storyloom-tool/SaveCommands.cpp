// "save dump": the header and record words of a save-file container; a title
// save file "Book.dat" is shown section by section.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Base/File.h"
#include "BookSaveDump.h"
#include "ToolCommand.h"
#include "UserArchive/TitleArchiver.h"
#include "UserProfile/ISerializable.h"
#include "UserProfile/PlayerProfile.h"

namespace {

const std::size_t kHeaderSize = 8;
const std::size_t kItemSize = 4;

bool readSaveFile(const std::string& path, std::vector<unsigned char>& bytes) {
  File file;
  if (!file.open(path.c_str(), "rb")) return false;
  const unsigned size = file.getFileSize();
  if (size > PlayerProfile::kMaxFileSize) return false;
  bytes.resize(size);
  return file.read(bytes.data(), 1, size) == size && !file.error();
}

// The header words a save container starts with: the container's default and
// the title save file's ("Book.dat", "GlobalBook.dat").
const std::uint32_t kBookMagic = 0x4B4F4F42u;  // "BOOK" in file order
const std::uint32_t kSaveMagics[] = {PlayerProfile::kDefaultMagic, kBookMagic};

bool isSaveMagic(std::uint32_t magic) {
  for (std::uint32_t known : kSaveMagics)
    if (magic == known) return true;
  return false;
}

// The magic word's four bytes in file order, '.' for unprintable ones.
std::string magicText(std::uint32_t magic) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    const unsigned char c = static_cast<unsigned char>(magic >> (8 * i));
    text += std::isprint(c) ? static_cast<char>(c) : '.';
  }
  return text;
}

int runDump(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: storyloom-tool save dump FILE\n", stderr);
    return 2;
  }
  std::vector<unsigned char> bytes;
  if (!readSaveFile(args[0], bytes)) {
    std::fprintf(stderr, "storyloom-tool: cannot read save file %s\n", args[0].c_str());
    return 1;
  }
  if (bytes.size() < kHeaderSize) {
    std::fprintf(stderr, "storyloom-tool: %s has %zu bytes, fewer than the 8-byte header\n", args[0].c_str(),
                 bytes.size());
    return 1;
  }
  const std::size_t size = bytes.size();
  BinaryAccess::LoadReader reader(std::move(bytes));
  std::uint32_t magic = 0;
  std::uint32_t schema = 0;
  reader.Read(magic);
  reader.Read(schema);
  if (!isSaveMagic(magic)) {
    std::fprintf(stderr, "storyloom-tool: %s is not a save file (it starts with \"%s\", not \"FAWL\" or \"BOOK\")\n",
                 args[0].c_str(), magicText(magic).c_str());
    return 1;
  }
  std::printf("magic: 0x%08X \"%s\"\n", magic, magicText(magic).c_str());
  std::printf("schema: 0x%08X\n", schema);
  if (magic == kTitleArchiveMagic && schema == kTitleArchiveSchema) {
    DumpBookSave(reader);
    return 0;
  }

  // The file holds no record boundaries: the records are the words after
  // the header, in the order their keys wrote them.
  const std::size_t words = (size - kHeaderSize) / kItemSize;
  std::printf("records: %zu words\n", words);
  std::uint32_t word = 0;
  while (reader.Read(word)) {
    std::printf("  0x%04X: 0x%08X %d\n", static_cast<unsigned>(reader.GetPosition() - kItemSize), word,
                static_cast<int>(word));
  }
  if (reader.Remaining()) {
    std::printf("trailing:");
    for (std::size_t i = size - reader.Remaining(); i < size; ++i) std::printf(" %02X", reader.GetBuffer()[i]);
    std::printf("\n");
  }
  return 0;
}

const ToolCommand kDump("save", "dump", "FILE   print a save file's magic, schema and record words", runDump, 1);

}  // namespace
