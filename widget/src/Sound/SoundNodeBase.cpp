/*
 * Loads the links between the nodes of a cue and walks the resulting tree to start sounds. Loading
 * turns the indices of "Children" into pointers, so the cue must already hold its nodes. A walk
 * then passes one SoundParams record down through the virtual parse methods, guarded by a mark on
 * each node of the current path and by a visit count that all nodes share.
 */
#include "Sound/SoundNodeBase.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "Base/ColorPrintf.h"
#include "Sound/SoundCue.h"

namespace {

// Longest "Children" value with its terminator.
const size_t kChildrenRoom = 50;
// A walk visits at most this many nodes: far more than any real cue, few
// enough that a tree fanning out over shared nodes ends at once.
const int kMaxWalkVisits = 1024;
int sWalkVisits = 0;

}  // namespace

void SoundNodeBase::parse(SoundParams& params) {
  for (SoundNodeBase* child : mChildNodes)
    if (child) parseChild(child, params);
}

std::string SoundNodeBase::getFileName() const {
  colorPrintf(ePrintfRed, "This node is not a leaf node!\n");
  return std::string();
}

SoundNodeBase* SoundNodeBase::getChild(int index) const {
  if (index < 0 || index >= getNumChild()) return nullptr;
  return mChildNodes[static_cast<size_t>(index)];
}

void SoundNodeBase::setChild(int index, SoundNodeBase* child) {
  if (index >= 0 && index < getNumChild()) mChildNodes[static_cast<size_t>(index)] = child;
}

const char* SoundNodeBase::attribute(rapidxml::xml_node<char>* element, const char* name) {
  rapidxml::xml_attribute<char>* found = element->first_attribute(name);
  return found ? found->value() : nullptr;
}

std::vector<std::string> SoundNodeBase::splitList(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

void SoundNodeBase::load(rapidxml::xml_node<char>* element) {
  const char* value = attribute(element, "Children");
  const std::string children = value ? value : "";
  if (children.size() + 1 >= kChildrenRoom) throw std::runtime_error("(strlen(children) + 1) < 50");
  // Each ';' closes one entry: "3;5;" has two separators and gives two slots, for nodes 3 and 5.
  // Without any separator the constructor's slot count stands, so a lone "4" still fills the one
  // slot of a loop.
  const size_t separators = static_cast<size_t>(std::count(children.begin(), children.end(), ';'));
  if (separators > 0) mChildNodes.assign(separators, nullptr);
  const std::vector<std::string> pieces = splitList(children);
  for (size_t i = 0; i < mChildNodes.size(); ++i)
    mChildNodes[i] = i < pieces.size() ? mSoundCue.getNodeByIndex(std::atoi(pieces[i].c_str())) : nullptr;
  doLoad(element);
}

void SoundNodeBase::walk(SoundParams& params) {
  sWalkVisits = 0;
  // The root marks itself too, so a child list that leads back to it stops there.
  mInWalk = true;
  parse(params);
  mInWalk = false;
}

void SoundNodeBase::parseChild(SoundNodeBase* child, SoundParams& params) {
  // The mark covers only the path down to here, so a node shared by two branches is walked once
  // for each of them.
  if (child->mInWalk || sWalkVisits >= kMaxWalkVisits) return;
  ++sWalkVisits;
  child->mInWalk = true;
  child->parse(params);
  child->mInWalk = false;
}
