#pragma once
#include <string>
#include <vector>

// Writes "waf" archives that the reader in wafexp opens: each member cut into
// 64 KiB blocks, each block one zlib stream, the chain ended by a zero length.
namespace WafWriter {

typedef std::vector<unsigned char> Bytes;

struct Member {
  std::string name;  // 1 to 260 bytes
  Bytes data;
};

// The compressed blocks of `data`, in order (none for empty data).
std::vector<Bytes> CompressBlocks(const Bytes& data);
// The whole archive; false with `error` set for a name the format cannot hold
// or a member too large for its 32-bit fields.
bool Build(const std::vector<Member>& members, Bytes& archive, std::string& error);
// Builds the archive and replaces `path` with it atomically.
bool Write(const std::string& path, const std::vector<Member>& members, std::string& error);

}  // namespace WafWriter
