// The save-file reader with records of the kinds the title save file holds:
// fixed words, counted lists and padded texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "UserProfile/PlayerProfile.h"

namespace {

class Words : public ISerializable, public ProfileData<0> {
 public:
  void serialize(BinaryAccess::SaveWriter& writer) override {
    for (std::uint32_t word : mWords) writer.Write(word);
  }
  bool deserialize(BinaryAccess::LoadReader& reader) override {
    for (std::uint32_t& word : mWords) reader.Read(word);
    return true;
  }

 private:
  std::uint32_t mWords[3] = {};
};

// A count, then that many texts; a count beyond what the file can hold fails.
class Texts : public ISerializable, public ProfileData<1> {
 public:
  void serialize(BinaryAccess::SaveWriter& writer) override {
    writer.Write(static_cast<std::uint32_t>(mTexts.size()));
    for (const std::string& text : mTexts) writer.Write(text);
  }
  bool deserialize(BinaryAccess::LoadReader& reader) override {
    std::uint32_t count = 0;
    if (!reader.Read(count)) return true;
    if (count > reader.Remaining() / 4) return false;
    mTexts.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
      std::string text;
      if (!reader.Read(text)) return false;
      mTexts.push_back(text);
    }
    return true;
  }

 private:
  std::vector<std::string> mTexts;
};

class Flags : public ISerializable, public ProfileData<4> {
 public:
  void serialize(BinaryAccess::SaveWriter& writer) override {
    writer.Write(mOn);
    writer.Write(mScale);
  }
  bool deserialize(BinaryAccess::LoadReader& reader) override {
    reader.Read(mOn);
    reader.Read(mScale);
    return true;
  }

 private:
  bool mOn = false;
  float mScale = 1.0f;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PlayerProfile profile("/nonexistent/fuzz.dat");
  profile.data_of<Flags>();
  profile.data_of<Words>();
  profile.data_of<Texts>();
  profile.loadBytes(std::vector<unsigned char>(data, data + size));
  // What was read must write back without trouble.
  BinaryAccess::SaveWriter writer;
  for (auto& entry : profile.getRecords()) entry.second->serialize(writer);
  return 0;
}
