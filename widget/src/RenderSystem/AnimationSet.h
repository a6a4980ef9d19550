#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "RenderSystem/AnimationData.h"
#include "RenderSystem/SpriteKeyFrame.h"

// The actions, layer names and box table of one sprite, read from its
// ".anim" file ("MINA").
class AnimationSet {
 public:
  static const uint32_t kMagic = 0x414E494D;  // "MINA"
  static const uint32_t kMaxActions = 100;
  static const unsigned kLayerCount = 10;
  static const unsigned kLayerNameSize = 16;
  static const unsigned kHeaderSize = 32;

  AnimationSet() = default;
  ~AnimationSet();
  AnimationSet(const AnimationSet&) = delete;
  AnimationSet& operator=(const AnimationSet&) = delete;

  // 1 read; 0 when the file does not open, is not an animation set, has
  // more than 100 actions or is shorter than its counts say.
  uint32_t Import0(const char* path);
  // The same from the whole file in memory.
  uint32_t Import0FromMemory(const unsigned char* data, size_t size);
  void Clear();

  int GetAnimIndexByName(const std::string& name) const;
  AnimationData* FindAnimationDataByName(const std::string& name);
  SpriteKeyFrame* GetKeyframe(int action, float time);
  // Layer `layer`'s name without its padding; empty outside 0..9.
  std::string GetLayerName(unsigned layer) const;

  uint32_t mActionCount = 0;
  unsigned char mHeader[kHeaderSize] = {};
  char mLayerNames[kLayerCount][kLayerNameSize] = {};
  AnimationData* mActions = nullptr;
  SpriteBox* mBoxes = nullptr;
  uint32_t mBoxCount = 0;
};
