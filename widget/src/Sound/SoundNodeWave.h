#pragma once
#include <string>

#include "Sound/SoundNodeBase.h"

// A leaf that plays one ".wav" file of "res/Sound/".
class SoundNodeWave : public SoundNodeBase {
 public:
  explicit SoundNodeWave(SoundCue& cue) : SoundNodeBase(cue, 0) {}
  void parse(SoundParams& params) override;
  std::string getFileName() const override { return mFileName; }
  bool isLeafNode() const override { return true; }
  void doLoad(rapidxml::xml_node<char>* element) override;

  // The file name when it ends in exactly `extension`, else the empty name.
  static std::string fileWithExtension(const char* name, const char* extension);
  // Plays `file`, or says that the cue has none.
  static void playLeaf(const SoundCue& cue, const std::string& file, const char* kind, SoundParams& params);

 private:
  std::string mFileName;
};
