/*
 * Builds the cues of a sound project from XML and looks them up by a hash of their names. The text
 * is checked for nesting and parsed in a writable buffer, then one pass over the groups turns its
 * elements into cues and nodes. The map owns the cues, and a load that fails part way empties it
 * again, so callers find either a whole project or none.
 */
#include "Sound/SoundProject.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "Sound/SoundCue.h"
#include "Sound/SoundNodeLoop.h"
#include "Sound/SoundNodeMixer.h"
#include "Sound/SoundNodeOgg.h"
#include "Sound/SoundNodeRandom.h"
#include "Sound/SoundNodeWave.h"
#include "XmlNesting.h"

namespace {

typedef rapidxml::xml_node<char> Element;

// Text between tags can also form nodes in the parser's tree, so the two element helpers skip
// whatever is not an element.
Element* FirstElement(Element* parent) {
  Element* node = parent->first_node();
  while (node && node->type() != rapidxml::node_element) node = node->next_sibling();
  return node;
}

Element* NextElement(Element* node) {
  node = node->next_sibling();
  while (node && node->type() != rapidxml::node_element) node = node->next_sibling();
  return node;
}

// The fallback covers only an absent attribute: a value that is no number reads as 0.
int IntAttribute(Element* element, const char* name, int fallback) {
  const char* value = SoundNodeBase::attribute(element, name);
  return value ? std::atoi(value) : fallback;
}

// Kinds match by exact case. The caller takes over the new node; null means an unknown kind.
SoundNodeBase* CreateNode(const char* kind, SoundCue& cue) {
  const std::string name = kind ? kind : "";
  if (name == "Loop") return new SoundNodeLoop(cue);
  if (name == "Random") return new SoundNodeRandom(cue);
  if (name == "Wave") return new SoundNodeWave(cue);
  if (name == "Ogg") return new SoundNodeOgg(cue);
  if (name == "Mixer") return new SoundNodeMixer(cue);
  return nullptr;
}

// The parser recurses once per nesting level: a file nested deeper than any
// project could be is refused before it is parsed.
const int kMaxNesting = 64;

}  // namespace

SoundProject::~SoundProject() { clear(); }

// Pointers handed out by the lookups die here, so nothing may still use a cue when the project is
// cleared or loaded again.
void SoundProject::clear() {
  for (auto& entry : mSoundCues) delete entry.second;
  mSoundCues.clear();
}

uint32_t SoundProject::hashName(const std::string& name) {
  uint32_t h = 0;
  // Bytes count as unsigned, so a name with bytes above 127 hashes alike whether char is signed or
  // not. "ab" gives 97 * 31 + 98 = 3105.
  for (unsigned char c : name) h = h * 31u + c;
  return h;
}

void SoundProject::loadFromFile(const std::string& path) {
  clear();
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot open file " + path);
  loadFromText(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

void SoundProject::loadFromText(std::string text) {
  clear();
  std::vector<char> buffer(text.begin(), text.end());
  // The parser reads up to a zero byte, writes into the text and leaves its nodes pointing into
  // it. The buffer must therefore outlive the document, which load keeps local.
  buffer.push_back(0);
  if (!XmlNesting::Refusal(text, kMaxNesting, XmlNesting::Parser::kInSitu).empty())
    throw std::runtime_error("sound project is nested too deeply");
  try {
    load(buffer.data());
  } catch (const rapidxml::parse_error& error) {
    clear();
    throw std::runtime_error(std::string("sound project is not XML: ") + error.what());
  } catch (...) {
    clear();
    throw;
  }
}

void SoundProject::load(char* text) {
  rapidxml::xml_document<char> document;
  document.parse<0>(text);
  Element* project = FirstElement(&document);
  if (!project) return;
  for (Element* group = FirstElement(project); group; group = NextElement(group)) {
    const int groupVolume = IntAttribute(group, "Volume", 100);
    // A group volume outside 0..100 counts as 100. With a group at 50, a cue at 80 ends at 40.
    const long long groupScale = groupVolume >= 0 && groupVolume <= 100 ? groupVolume : 100;
    for (Element* cueElement = FirstElement(group); cueElement; cueElement = NextElement(cueElement)) {
      std::unique_ptr<SoundCue> cue(new SoundCue());
      const char* name = SoundNodeBase::attribute(cueElement, "Name");
      cue->setName(name ? name : "");
      const uint32_t hash = hashName(cue->getName());
      // The first cue of a name wins.
      if (mSoundCues.count(hash)) continue;
      SoundCue* kept = cue.release();
      // The map takes the cue before its nodes are read, so that clear frees it if a later step
      // throws.
      mSoundCues[hash] = kept;
      // In 64 bits: a huge "Volume" must clamp, not overflow.
      const long long own = IntAttribute(cueElement, "Volume", 100);
      kept->setVolume(static_cast<int>(std::clamp(own * groupScale / 100, 0LL, 100LL)));
      kept->setPan(IntAttribute(cueElement, "Pan", 0));
      kept->setKind(IntAttribute(cueElement, "IsMusic", 0) != 0 ? SoundCue::eKindMusic : SoundCue::eKindVoice);
      kept->setNarrator(IntAttribute(cueElement, "IsQuibbSpeaking", 0) != 0 ? 1 : 0);

      // Nodes are created in a first pass and loaded in a second, because "Children" may name a
      // node that stands later in the cue. The i-th element here must belong to node i.
      std::vector<Element*> nodeElements;
      for (Element* node = FirstElement(cueElement); node; node = NextElement(node)) {
        SoundNodeBase* created = CreateNode(SoundNodeBase::attribute(node, "Name"), *kept);
        if (!created) throw std::runtime_error("soundNode != __null");
        kept->addSoundNode(created);
        nodeElements.push_back(node);
      }
      kept->setFirstNode(kept->getNodeByIndex(IntAttribute(cueElement, "FirstNode", 0)));
      for (size_t i = 0; i < nodeElements.size(); ++i) kept->getNodeByIndex(static_cast<int>(i))->load(nodeElements[i]);
    }
  }
}

SoundCue* SoundProject::getSoundCueByName(const std::string& name) const {
  auto found = mSoundCues.find(hashName(name));
  return found == mSoundCues.end() ? nullptr : found->second;
}

std::string SoundProject::getSoundCueNameByHashValue(uint32_t hash) const {
  auto found = mSoundCues.find(hash);
  return found == mSoundCues.end() ? std::string() : found->second->getName();
}
