#pragma once
#include <cstdint>
#include <cstring>
#include <string>

// Builds the bytes of a ".par" configuration file field by field.
class ParBytes {
 public:
  ParBytes& i32(std::int32_t value) {
    const std::uint32_t word = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) mBytes += static_cast<char>((word >> (8 * i)) & 0xFFu);
    return *this;
  }
  ParBytes& f32(float value) {
    std::int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return i32(bits);
  }
  ParBytes& raw(const std::string& bytes) {
    mBytes += bytes;
    return *this;
  }
  ParBytes& name(const std::string& text) { return i32(static_cast<std::int32_t>(text.size())).raw(text); }

  // A node record's head; its properties and then its children follow.
  ParBytes& node(const std::string& nodeName, std::int32_t children, std::int32_t properties) {
    return name(nodeName).i32(children).i32(properties);
  }
  // A property record's head; its value follows.
  ParBytes& property(const std::string& propertyName, std::int32_t type) { return name(propertyName).i32(type); }

  ParBytes& intProperty(const std::string& propertyName, std::int32_t type, std::int32_t value) {
    return property(propertyName, type).i32(value);
  }
  ParBytes& textProperty(const std::string& propertyName, std::int32_t type, const std::string& text) {
    return property(propertyName, type).name(text);
  }

  const std::string& str() const { return mBytes; }
  const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(mBytes.data()); }
  std::size_t size() const { return mBytes.size(); }

 private:
  std::string mBytes;
};
