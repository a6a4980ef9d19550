/*
 * Turns a list of named members into one archive image in memory and then puts that image on disk.
 * Build checks the names and sizes, compresses each member through CompressBlocks into a data
 * area, and only then emits header, directory and data, because the directory must carry offsets
 * known once the data is laid out. Write calls Build first, so the output is not opened for a list
 * that Build refuses.
 */
#include "External/waf/WafWriter.h"

#include <zlib.h>

#include <cstdint>

#include "External/waf/wafexp.h"
#include "fopenAtomic.h"

namespace WafWriter {

namespace {

// Lowest byte first, whatever the host's byte order: 0x00010000 goes out as 00 00 01 00.
void PutU32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

}  // namespace

std::vector<Bytes> CompressBlocks(const Bytes& data) {
  std::vector<Bytes> blocks;
  for (size_t at = 0; at < data.size(); at += kWafBlockSize) {
    // The last block takes what is left: 70000 bytes are cut into 65536 and 4464.
    const size_t n = data.size() - at < static_cast<size_t>(kWafBlockSize) ? data.size() - at : kWafBlockSize;
    uLongf length = compressBound(static_cast<uLong>(n));
    Bytes block(length);
    compress2(block.data(), &length, data.data() + at, static_cast<uLong>(n), Z_BEST_COMPRESSION);
    block.resize(length);
    blocks.push_back(block);
  }
  return blocks;
}

bool Build(const std::vector<Member>& members, Bytes& archive, std::string& error) {
  if (members.empty()) {
    error = "an archive holds at least one member";
    return false;
  }
  // Header of 12 bytes (tag, version, count); each member adds its name and three 4-byte fields. A
  // single member named "a.txt" gives 12 + 12 + 5 = 29, which is where its data starts.
  size_t directory = 12;
  for (const Member& m : members) {
    if (m.name.empty() || m.name.size() > static_cast<size_t>(kWafMaxNameLength)) {
      error = "member name of " + std::to_string(m.name.size()) + " bytes (1 to 260): " + m.name.substr(0, 40);
      return false;
    }
    if (m.data.size() > 0x7fffffffu) {
      error = "member too large: " + m.name;
      return false;
    }
    directory += 12 + m.name.size();
  }
  Bytes data;
  std::vector<uint32_t> offsets;
  for (const Member& m : members) {
    offsets.push_back(static_cast<uint32_t>(directory + data.size()));
    for (const Bytes& block : CompressBlocks(m.data)) {
      PutU32(data, static_cast<uint32_t>(block.size()));
      data.insert(data.end(), block.begin(), block.end());
    }
    // The zero length ends the member's chain; an empty member consists of this marker alone.
    PutU32(data, 0);
    if (directory + data.size() > 0x7fffffffu) {
      error = "archive larger than 2 GiB";
      return false;
    }
  }
  archive = {0x77, 0x61, 0x66, 0x00};
  PutU32(archive, 0x00010000);
  PutU32(archive, static_cast<uint32_t>(members.size()));
  for (size_t i = 0; i < members.size(); ++i) {
    PutU32(archive, static_cast<uint32_t>(members[i].name.size()));
    archive.insert(archive.end(), members[i].name.begin(), members[i].name.end());
    PutU32(archive, static_cast<uint32_t>(members[i].data.size()));
    PutU32(archive, offsets[i]);
  }
  archive.insert(archive.end(), data.begin(), data.end());
  return true;
}

bool Write(const std::string& path, const std::vector<Member>& members, std::string& error) {
  Bytes archive;
  if (!Build(members, archive, error)) return false;
  FILE* out = fopenAtomic(path.c_str(), "wb");
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  if (std::fwrite(archive.data(), 1, archive.size(), out) != archive.size()) {
    fabortAtomic(out);
    error = "cannot write " + path;
    return false;
  }
  // Buffered bytes may fail to reach the disk only at the close, so its result counts too.
  if (fcloseAtomic(out) != 0) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace WafWriter
