#pragma once
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "External/waf/WafWriter.h"

// Builds "waf" archives byte by byte, so that tests can also write the damaged
// and borderline ones the packer would never make.
namespace WafBytes {

typedef std::vector<unsigned char> Bytes;

inline void PutU32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

inline Bytes Compress(const Bytes& data) {
  uLongf length = compressBound(static_cast<uLong>(data.size()));
  Bytes out(length);
  compress(out.data(), &length, data.data(), static_cast<uLong>(data.size()));
  out.resize(length);
  return out;
}

// A zlib stream of exactly `compressedLength` bytes (at least 1021): one
// stored block of 1000 to 1004 bytes of 'x' (their count in `inflated`),
// padded with empty stored blocks.
inline Bytes PaddedStream(size_t compressedLength, uint32_t& inflated) {
  const size_t n = 1000 + (compressedLength - 1016) % 5;
  const size_t pads = (compressedLength - 16 - n) / 5;
  inflated = static_cast<uint32_t>(n);
  Bytes data(n, 'x');
  Bytes out = {0x78, 0x01};
  out.insert(out.end(), {0x00, static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                         static_cast<unsigned char>(~n), static_cast<unsigned char>(~n >> 8)});
  out.insert(out.end(), data.begin(), data.end());
  for (size_t i = 0; i < pads; ++i) out.insert(out.end(), {0x00, 0x00, 0x00, 0xFF, 0xFF});
  out.insert(out.end(), {0x01, 0x00, 0x00, 0xFF, 0xFF});
  const uLong adler = adler32(adler32(0, nullptr, 0), data.data(), static_cast<uInt>(n));
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<unsigned char>(adler >> (8 * i)));
  return out;
}

struct Member {
  std::string name;
  uint32_t size = 0;          // as the directory states it
  std::vector<Bytes> blocks;  // compressed blocks, in order
  bool terminated = true;     // ends with a zero length
};

// A member as the packer writes it: 64 KiB blocks, each compressed.
inline Member Of(const std::string& name, const Bytes& data) {
  Member m;
  m.name = name;
  m.size = static_cast<uint32_t>(data.size());
  m.blocks = WafWriter::CompressBlocks(data);
  return m;
}

inline Member Of(const std::string& name, const std::string& text) { return Of(name, Bytes(text.begin(), text.end())); }

// The archive, placed after `prefix` bytes of filler (offsets count from the archive's start).
inline Bytes Archive(const std::vector<Member>& members, size_t prefix = 0) {
  Bytes head;
  head.insert(head.end(), {0x77, 0x61, 0x66, 0x00});
  PutU32(head, 0x00010000);
  PutU32(head, static_cast<uint32_t>(members.size()));
  size_t directory = 0;
  for (const Member& m : members) directory += 12 + m.name.size();
  size_t at = head.size() + directory;
  Bytes data;
  for (const Member& m : members) {
    PutU32(head, static_cast<uint32_t>(m.name.size()));
    head.insert(head.end(), m.name.begin(), m.name.end());
    PutU32(head, m.size);
    PutU32(head, static_cast<uint32_t>(at + data.size()));
    for (const Bytes& b : m.blocks) {
      PutU32(data, static_cast<uint32_t>(b.size()));
      data.insert(data.end(), b.begin(), b.end());
    }
    if (m.terminated) PutU32(data, 0);
  }
  Bytes out(prefix, 0xEE);
  out.insert(out.end(), head.begin(), head.end());
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

}  // namespace WafBytes
