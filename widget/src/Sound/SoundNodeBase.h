#pragma once
#include <string>
#include <vector>

#include "Sound/SoundParams.h"

namespace rapidxml {
template <class Ch>
class xml_node;
}

class SoundCue;

// A node of a cue's play tree. Children point into the cue's node list and
// may be null; the cue owns every node.
class SoundNodeBase {
 public:
  SoundNodeBase(SoundCue& cue, int children) : mChildNodes(static_cast<size_t>(children), nullptr), mSoundCue(cue) {}
  virtual ~SoundNodeBase() = default;
  SoundNodeBase(const SoundNodeBase&) = delete;
  SoundNodeBase& operator=(const SoundNodeBase&) = delete;

  // Walks this node once with the record that every play of the walk shares.
  virtual void parse(SoundParams& params);
  virtual std::string getFileName() const;
  virtual bool isLeafNode() const { return false; }
  virtual void doLoad(rapidxml::xml_node<char>* element) = 0;

  // Reads "Children" and the kind's own attributes; throws a runtime error
  // with "(strlen(children) + 1) < 50" for a list that is too long.
  void load(rapidxml::xml_node<char>* element);
  // Plays the tree under this node: the entry of a walk, which keeps a node
  // list that points back at itself, or fans out without end, from hanging.
  void walk(SoundParams& params);

  int getNumChild() const { return static_cast<int>(mChildNodes.size()); }
  const std::vector<SoundNodeBase*>& getChildNodes() const { return mChildNodes; }
  SoundNodeBase* getChild(int index) const;
  void setChild(int index, SoundNodeBase* child);

  // The attribute's value, null when absent (the first of that name counts).
  static const char* attribute(rapidxml::xml_node<char>* element, const char* name);
  // The non-empty pieces of `text` between ';'.
  static std::vector<std::string> splitList(const std::string& text);

 protected:
  // Walks a child unless it is already on the walk's path or the walk has
  // used up its visits.
  void parseChild(SoundNodeBase* child, SoundParams& params);

  std::vector<SoundNodeBase*> mChildNodes;
  SoundCue& mSoundCue;

 private:
  bool mInWalk = false;
};
