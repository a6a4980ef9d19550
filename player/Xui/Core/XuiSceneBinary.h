#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class ByteCursor;
struct XUIObjectData;

// Binary scene files (".xub"): the scene-data tree written record by record.
// Loading a ".xui" path reads its ".xub" twin when that opens, else the XML.
std::int32_t XuiLoadObjectDataFromBinary(char const* path, XUIObjectData** out);
// The same from a ".xub" image in memory (the header included).
std::int32_t XuiLoadObjectDataFromBinaryImage(unsigned char const* data, std::size_t size, XUIObjectData** out);
std::int32_t XuiWriteObjectDataToBinary(char const* path, XUIObjectData* root);
// Reads one record (and its subtree) into a constructed node; every count,
// size and length is checked against the bytes that are there.
std::int32_t XuiLoadObjectDataFromBinary_1(ByteCursor& cursor, XUIObjectData* node, int depth);

namespace Xui {
// The ".xub" image of a tree, header included.
void XuiWriteObjectDataImage(::XUIObjectData const* root, std::vector<unsigned char>& image);
constexpr std::uint32_t kXubHeaderLength = 8;
constexpr std::uint32_t kXubMagic = 0x58554230;  // "0BUX"
constexpr std::uint32_t kXubVersion = 0x100;
// Element sizes of the device's records: tags of the format.
constexpr std::uint32_t kXubPropertyElementSize = 16;
constexpr std::uint32_t kXubChildElementSize = 48;
constexpr std::uint32_t kXubClassNameSize = 256;
}  // namespace Xui
