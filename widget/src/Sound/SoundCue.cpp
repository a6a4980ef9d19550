/*
 * Implements a cue that owns the nodes in its list; their order there gives their indices and
 * decides which leaf names the file.
 */
#include "Sound/SoundCue.h"

#include "Base/ColorPrintf.h"
#include "Sound/SoundNodeBase.h"

SoundCue::~SoundCue() {
  // mFirstNode is not deleted separately, so a node set only there is not freed.
  for (SoundNodeBase* node : mNodes) delete node;
}

SoundNodeBase* SoundCue::getNodeByIndex(int index) const {
  if (index < 0 || index >= getNumSoundNodes()) return nullptr;
  return mNodes[static_cast<size_t>(index)];
}

int SoundCue::getNodeIndex(SoundNodeBase* node) const {
  for (size_t i = 0; i < mNodes.size(); ++i)
    if (mNodes[i] == node) return static_cast<int>(i);
  return -1;
}

std::string SoundCue::getFileName() const {
  for (SoundNodeBase* node : mNodes)
    if (node->isLeafNode()) return node->getFileName();
  colorPrintf(ePrintfRed, "This is not a vaild sound cue, please check the sound project!\n");
  return std::string();
}
