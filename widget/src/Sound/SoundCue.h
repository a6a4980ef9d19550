#pragma once
#include <string>
#include <vector>

class SoundNodeBase;

// A named sound: volume, pan, kind and the tree of nodes that plays it.
class SoundCue {
 public:
  enum EKind { eKindVoice = 0, eKindMusic = 1 };

  SoundCue() = default;
  ~SoundCue();
  SoundCue(const SoundCue&) = delete;
  SoundCue& operator=(const SoundCue&) = delete;

  const std::string& getName() const { return mName; }
  void setName(const std::string& name) { mName = name; }
  int getVolume() const { return mVolume; }
  void setVolume(int volume) { mVolume = volume < 0 ? 0 : (volume > 100 ? 100 : volume); }
  int getPan() const { return mPan; }
  void setPan(int pan) { mPan = pan; }
  SoundNodeBase* getFirstNode() const { return mFirstNode; }
  void setFirstNode(SoundNodeBase* node) { mFirstNode = node; }
  // The cue owns the nodes it is given.
  void addSoundNode(SoundNodeBase* node) { mNodes.push_back(node); }
  int getNumSoundNodes() const { return static_cast<int>(mNodes.size()); }
  SoundNodeBase* getNodeByIndex(int index) const;
  int getNodeIndex(SoundNodeBase* node) const;
  // The file of the first leaf in the node list; empty, with a message, for a cue without one.
  std::string getFileName() const;

  int getKind() const { return mKind; }
  void setKind(int kind) { mKind = kind; }
  bool isMusic() const { return mKind == eKindMusic; }
  unsigned char getNarrator() const { return mNarrator; }
  void setNarrator(unsigned char narrator) { mNarrator = narrator; }

 private:
  std::string mName;
  int mVolume = 100;
  int mPan = 0;
  SoundNodeBase* mFirstNode = nullptr;
  std::vector<SoundNodeBase*> mNodes;
  int mKind = eKindVoice;
  unsigned char mNarrator = 0;
};
