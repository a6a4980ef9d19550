/*
 * Reads typed values out of configuration nodes and builds the dotted key paths that lead to them.
 * The GetValue specializations fetch the raw block through valueOf, which checks type and size,
 * and assign the caller's variable after that check has passed, so a default set beforehand
 * survives a failed read. The path builders refuse by emptying the caller's buffer and returning
 * 0. GetScriptLimits uses the same readers to replace the defaults of LuaSandbox::Limits.
 */
#include "StoryloomConfig/StoryloomConfig.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Base/Math/fixed/Fixed.h"
#include "Base/Math/float/tVector.h"
#include "ConfigSystem/ConfigDefine.h"

namespace {

// The node's value block when it has the type and at least `bytes` bytes.
const void* valueOf(const ConfigDefine::ConfigDataNode* node, int type, std::size_t bytes) {
  // The size test keeps the callers' fixed-size copies inside the block; a block longer than
  // needed is accepted.
  if (!node || node->type != type || !node->value || node->size < bytes) return nullptr;
  return node->value;
}

// Stored is the width held in the node and T the caller's type, which may be wider. The copy
// through memcpy makes no demand on the alignment of the block.
template <typename Stored, typename T>
int readNumber(const ConfigDefine::ConfigDataNode* node, int type, T& out) {
  const void* value = valueOf(node, type, sizeof(Stored));
  if (!value) return 0;
  Stored stored;
  std::memcpy(&stored, value, sizeof stored);
  out = static_cast<T>(stored);
  return 1;
}

// Chars are stored as text; their value is the first byte.
template <typename T>
int readByte(const ConfigDefine::ConfigDataNode* node, int type, T& out) {
  const void* value = valueOf(node, type, 1);
  if (!value) return 0;
  out = static_cast<T>(*static_cast<const unsigned char*>(value));
  return 1;
}

// snprintf into dst; a path that does not fit is no path.
int formatPath(char* dst, std::size_t size, int written) {
  // snprintf returns the full length without the terminator, so with 260 bytes a path of 259
  // characters fits and one of 260 is refused. Clearing dst keeps a truncated path from being
  // looked up as a different key.
  if (written < 0 || static_cast<std::size_t>(written) >= size) {
    dst[0] = 0;
    return 0;
  }
  return 1;
}

}  // namespace

template <>
int StoryloomConfig::GetValue<float>(ConfigDefine::ConfigDataNode* node, float& out) {
  return readNumber<float>(node, ConfigDefine::eDT_FLOAT, out);
}

template <>
int StoryloomConfig::GetValue<Fixed>(ConfigDefine::ConfigDataNode* node, Fixed& out) {
  float value = 0.0f;
  if (!readNumber<float>(node, ConfigDefine::eDT_FLOAT, value)) return 0;
  // 20.12, rounded half away from zero; saturates instead of overflowing.
  out = Fixed(value);
  return 1;
}

template <>
int StoryloomConfig::GetValue<const char*>(ConfigDefine::ConfigDataNode* node, const char*& out) {
  if (!valueOf(node, ConfigDefine::eDT_STRING, 1)) return 0;
  out = node->text();
  return 1;
}

template <>
int StoryloomConfig::GetValue<std::string>(ConfigDefine::ConfigDataNode* node, std::string& out) {
  if (!valueOf(node, ConfigDefine::eDT_STRING, 1)) return 0;
  out = node->text();
  return 1;
}

template <>
int StoryloomConfig::GetValue<tMath::tVector<float, 2>>(ConfigDefine::ConfigDataNode* node,
                                                        tMath::tVector<float, 2>& out) {
  const void* value = valueOf(node, ConfigDefine::eDT_VECTOR2, 2 * sizeof(float));
  if (!value) return 0;
  float xy[2];
  std::memcpy(xy, value, sizeof xy);
  out = tMath::tVector<float, 2>(xy[0], xy[1]);
  return 1;
}

template <>
int StoryloomConfig::GetValue<int>(ConfigDefine::ConfigDataNode* node, int& out) {
  if (readNumber<std::int32_t>(node, ConfigDefine::eDT_INT, out)) return 1;
  // A bool node gives its 0 or 1 but does not count as an int.
  readByte(node, ConfigDefine::eDT_BOOL, out);
  return 0;
}

template <>
int StoryloomConfig::GetValue<unsigned int>(ConfigDefine::ConfigDataNode* node, unsigned int& out) {
  return readNumber<std::uint32_t>(node, ConfigDefine::eDT_UINT, out);
}

// The node holds 32 bits even where long has 64; reading it as signed keeps -1 as -1 after
// widening.
template <>
int StoryloomConfig::GetValue<long>(ConfigDefine::ConfigDataNode* node, long& out) {
  return readNumber<std::int32_t>(node, ConfigDefine::eDT_LONG, out);
}

template <>
int StoryloomConfig::GetValue<unsigned long>(ConfigDefine::ConfigDataNode* node, unsigned long& out) {
  return readNumber<std::uint32_t>(node, ConfigDefine::eDT_ULONG, out);
}

template <>
int StoryloomConfig::GetValue<bool>(ConfigDefine::ConfigDataNode* node, bool& out) {
  // The byte goes through a local so that any non-zero value becomes true and a failed read leaves
  // `out` alone.
  unsigned char byte = 0;
  if (!readByte(node, ConfigDefine::eDT_BOOL, byte)) return 0;
  out = byte != 0;
  return 1;
}

template <>
int StoryloomConfig::GetValue<char>(ConfigDefine::ConfigDataNode* node, char& out) {
  return readByte(node, ConfigDefine::eDT_CHAR, out);
}

template <>
int StoryloomConfig::GetValue<unsigned char>(ConfigDefine::ConfigDataNode* node, unsigned char& out) {
  return readByte(node, ConfigDefine::eDT_UCHAR, out);
}

int StoryloomConfig::BuildBookConfigPath(char* dst, const char* key, const char* book, std::size_t size) {
  if (!dst || size == 0) return 0;
  if (!key || !book) {
    dst[0] = 0;
    return 0;
  }
  return formatPath(dst, size, std::snprintf(dst, size, "Book.%s.%s", book, key));
}

int StoryloomConfig::BuildSpreadConfigPath(char* dst, const char* key, const char* book, int spread, int page,
                                           std::size_t size) {
  if (!dst || size == 0) return 0;
  // A page of 0 or more is refused before the spread is considered, so the book path below needs
  // both numbers negative.
  if (!key || !book || page >= 0) {
    dst[0] = 0;
    return 0;
  }
  if (spread < 0) return BuildBookConfigPath(dst, key, book, size);
  // spread + 1 in 64 bits: the largest spread number does not overflow.
  const long long board = static_cast<long long>(spread) + 1;
  // Two digits are a minimum, not a limit: spread 0 gives "StoryBoard01" and spread 99 gives
  // "StoryBoard100".
  return formatPath(dst, size, std::snprintf(dst, size, "Book.%s.StoryBoard%02lld.%s", book, board, key));
}

bool StoryloomConfig::IsTitleDataPath(const std::string& path) {
  if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
  std::size_t start = 0;
  // Start may equal the size once, for the empty part after a trailing slash; the next step moves
  // past the size and ends the loop.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    // Parts are compared whole: "a/../b" fails at its second part, while "a..b" passes.
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

LuaSandbox::Limits StoryloomConfig::GetScriptLimits() {
  LuaSandbox::Limits limits;
  int value = 0;
  // A bool node stores its value but returns 0, so it cannot set a limit.
  if (GetParam<int>(value, "Root.ScriptInstructionLimit") && value > 0)
    limits.instructions = static_cast<unsigned long>(value);
  value = 0;
  // The value is widened before the shift, so the multiplication is not done in int: 64 gives
  // 67108864 bytes.
  if (GetParam<int>(value, "Root.ScriptMemoryLimitMB") && value > 0)
    limits.bytes = static_cast<std::size_t>(value) << 20;
  return limits;
}
