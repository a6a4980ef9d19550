#pragma once
#include <string>
#include <vector>

#include "MiniGames/WhackAMole/MoleType.h"

class ConfigFile;
struct MoleInfo;

// The borning points of the rule "slot_enough"; a name is in one list only.
struct SlotEnoughContext {
  std::vector<std::string> freeSlots;
  std::vector<std::string> usedSlots;
};

// Knows the configured mole types and decides whether a mole may appear
// and which type it has.
class MoleEmitter {
 public:
  // One more than the highest generation number; -1: work it out again.
  int maxProbability = -1;
  float mps = 0;  // moles per second
  bool allowSeqInt = false;
  std::vector<MoleType> moleTypes;
  void* ruleContext = nullptr;
  bool (*generatable)(MoleEmitter&) = nullptr;
  int (*generate)(MoleEmitter&) = nullptr;
  void (*destroyRuleContext)(void*) = nullptr;
  void (*onMoleDrop)(MoleEmitter&, MoleInfo const&) = nullptr;

  MoleEmitter() = default;
  ~MoleEmitter();
  MoleEmitter(MoleEmitter const&) = delete;
  MoleEmitter& operator=(MoleEmitter const&) = delete;

  // Reads the types from the game scene's group "MoleTypes" and the file.
  bool config(ConfigFile& file);
  // The borning points, null unless the rule is "slot_enough".
  SlotEnoughContext* slotEnoughContext();
  // The index of the first type named so, -1 when none.
  int findType(std::string const& name) const;
};

// A mole phase's text of that key, prepared: a value "refer KEY" takes the
// other key's value (once), then "import " files and comments are resolved.
// False when the key is missing.
bool configMoleText(ConfigFile& file, std::string const& key, MoleCommand& into);
void parseMoleGenerationRule(MoleEmitter& emitter, ConfigFile& file);
void configActionAnimation(MoleAction& action, std::string const& value);
void configActionNextRule(MoleAction& action, std::string const& value);

bool moleGeneratable_Always(MoleEmitter& emitter);
bool moleGeneratable_SlotEnough(MoleEmitter& emitter);
int generate_Always(MoleEmitter& emitter);
int generate_SlotEnough(MoleEmitter& emitter);
void onMoleDrop_SlotEnough(MoleEmitter& emitter, MoleInfo const& mole);
void generatingRuleContextDestructor_SlotEnough(void* context);
