#pragma once
#include <string>

#include "Sound/SoundNodeBase.h"

// A leaf that plays one ".ogg" file of "res/Sound/".
class SoundNodeOgg : public SoundNodeBase {
 public:
  explicit SoundNodeOgg(SoundCue& cue) : SoundNodeBase(cue, 0) {}
  void parse(SoundParams& params) override;
  std::string getFileName() const override { return mFileName; }
  bool isLeafNode() const override { return true; }
  void doLoad(rapidxml::xml_node<char>* element) override;

 private:
  std::string mFileName;
};
