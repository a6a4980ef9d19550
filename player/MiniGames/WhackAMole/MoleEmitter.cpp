/*
 * Builds the list of mole types from the scene group "MoleTypes" and the configuration file, and
 * draws a new mole's type by weight. config() first picks the generation rule, a set of function
 * pointers with a context of its own, then gives each type its number range and its phases.
 * Through the pointers a caller need not know the rule: generatable tells whether a mole may come,
 * generate returns an index into moleTypes, and onMoleDrop, null under the "always" rule, takes a
 * slot back. The ranges must be complete before the first draw, which keeps a limit derived from
 * them.
 */
#include "MiniGames/WhackAMole/MoleEmitter.h"

#include <algorithm>
#include <cstring>

#include "Base/Math/float/tMath.h"
#include "ConfigSystem/ConfigFile.h"
#include "MiniGames/WhackAMole/MoleInfo.h"
#include "MiniGames/WhackAMole/MoleMotion.h"
#include "MiniGames/WhackAMole/MoleXui.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiGroup.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

namespace {

// Ties a configured motion name to its frame function and to the reader of its data; a null reader
// means that no data is read for it.
struct MotionRow {
  char const* name;
  MoleActionFunc motion;
  void (*reader)(MoleAction&, ConfigFile&, std::string const&);
};

MotionRow const kMotions[] = {
    {"straight", &motion_Straight, &parseStraightMotion},
    {"curve", &motion_Curve, &parseCurveMotion},
    {"targeted_straight", &motion_TargetedStraight, &parseTargetedStraightMotion},
    {"directional_straight", &motion_DirectinalStraight, &parseDirectionalStraightMotion},
    {"radiate_straight", &motion_RadiateStraight, &parseRadiateStraightMotion},
    {"targeted_point", &motion_RandomTargetedPoint, nullptr},
    {"stay", &motion_Stay, &parseStayMotion},
};

bool readString(ConfigFile& file, std::string const& key, std::string& value) {
  return file.getProperty_String(key.c_str(), value);
}

void configText(MoleAction& a, ConfigFile& file, std::string const& key, MoleCommand& into) {
  // One configured text is enough to set eval, even an empty one, since configMoleText answers for
  // the key and not for its content.
  if (configMoleText(file, key, into)) a.eval = &evalCommand;
}

// Reads one phase of a type, each key being the prefix plus a fixed ending. An unknown motion or
// animation name is traced and leaves the action's pointer as it was, null in a new action.
void configPhase(MoleAction& a, ConfigFile& file, std::string const& prefix) {
  configText(a, file, prefix + "Command", a.command);
  configText(a, file, prefix + "PrevEvent", a.prevEvent);
  configText(a, file, prefix + "PostEvent", a.postEvent);
  std::string value;
  if (readString(file, prefix + "Motion", value)) {
    MotionRow const* row = nullptr;
    for (MotionRow const& m : kMotions)
      if (value == m.name) {
        row = &m;
        break;
      }
    if (row) {
      a.motion = row->motion;
      if (row->reader) row->reader(a, file, prefix);
    } else {
      WAM_TRACE("[MoleEmitter] Unknown motion type: %s", value.c_str());
    }
  }
  if (readString(file, prefix + "Animation", value)) {
    configActionAnimation(a, value);
    // Frame names are read only once the timeline animation has really been chosen.
    if (a.animation == &animation_Timeline) parseTimelineAnimation(a, file, prefix);
  }
  // The string still holds the motion's or animation's name. Left there, a word such as "timeline"
  // could pass for an unknown rule when the key is absent, and the phase would never end; empty
  // means "always".
  value.clear();
  readString(file, prefix + "NextRule", value);
  configActionNextRule(a, value);
}

}  // namespace

// Reads a command text, following one reference to another key. The result tells whether the key
// itself exists, so a reference to an absent key still gives true, with an empty text.
bool configMoleText(ConfigFile& file, std::string const& key, MoleCommand& into) {
  std::string value;
  if (!readString(file, key, value)) return false;
  static char const kRefer[] = "refer ";
  // sizeof counts the closing zero, hence the - 1: six characters are compared, and "refer A.B"
  // leaves the key "A.B". The text found there is not searched for a further reference.
  if (value.compare(0, sizeof kRefer - 1, kRefer) == 0) {
    std::string const other = value.substr(sizeof kRefer - 1);
    value.clear();
    readString(file, other, value);
  }
  configImportedCommand(into, value);
  return true;
}

MoleEmitter::~MoleEmitter() {
  if (destroyRuleContext) destroyRuleContext(ruleContext);
}

bool MoleEmitter::config(ConfigFile& file) {
  // -1 marks the draw's limit as not yet known; generate_Always works it out from the new ranges.
  maxProbability = -1;
  file.getProperty_Real("MoleTypes.MPS", mps);
  file.getProperty_Bool("MoleTypes.AllowSeqInt", allowSeqInt);
  _XUIOBJ* group = MoleXui::findInScene("MoleTypes", Xui::XuiGroup::s_hClass);
  if (!group) WAM_TRACE("[MoleEmitter] The game scene has no group MoleTypes");
  parseMoleGenerationRule(*this, file);
  int total = 0;
  for (_XUIOBJ* child = MoleXui::childAt(group, 0); child;) {
    if (XuiDynamicCast(child, Xui::XuiControl::s_hClass)) {
      char const* id = nullptr;
      XuiElementGetId(child, &id);
      std::string const t = id ? id : "";
      std::string const base = "MoleTypes." + t;
      int p = 0;
      file.getProperty_Int((base + ".Probability").c_str(), p);
      moleTypes.emplace_back();
      MoleType& type = moleTypes.back();
      type.name = t;
      type.rangeMin = total;
      total += p;
      // Each type takes the p numbers after those of the type before it: probabilities 30, 0 and
      // 20 give 0..29, 30..29 and 30..49. The middle range is empty, so no number falls in it.
      type.rangeMax = total - 1;
      file.getProperty_Int((base + ".PRI").c_str(), type.priority);
      std::string points;
      if (readString(file, base + ".MoleBorningPoints", points)) {
        CommandContext c;
        // The context points into the characters of points, which must therefore stay alive and
        // unchanged until the array is parsed.
        c.start = c.cursor = points.c_str();
        c.end = c.start + std::strlen(c.start);
        std::vector<std::string> list;
        parseCommandParamArray(c, list);
        type.moleBorningPoints = list;
      }
      file.getProperty_Real((base + ".DropDelayTime").c_str(), type.dropDelayTime);
      readString(file, base + ".GrabType", type.grabType);
      for (int phase = 0; phase < eMolePhase_Count; ++phase) {
        // The drop phase has no configured action; dropDelayTime above is read for the type
        // instead.
        if (phase == eMolePhase_Drop) continue;
        configPhase(type.actions[phase], file, base + kMolePhaseKeys[phase]);
      }
    }
    _XUIOBJ* next = nullptr;
    if (XuiElementGetNext(child, &next) < 0) break;
    child = next;
  }
  return true;
}

// ruleContext is an untyped pointer, so the generatable function serves as its type tag: the cast
// is made only while the slot rule is in force, and other rules get null.
SlotEnoughContext* MoleEmitter::slotEnoughContext() {
  return generatable == &moleGeneratable_SlotEnough ? static_cast<SlotEnoughContext*>(ruleContext) : nullptr;
}

// Returns the first type of that name as an index into moleTypes, the same kind of index generate
// gives, or -1.
int MoleEmitter::findType(std::string const& name) const {
  for (std::size_t i = 0; i < moleTypes.size(); ++i)
    if (moleTypes[i].name == name) return static_cast<int>(i);
  return -1;
}

void parseMoleGenerationRule(MoleEmitter& emitter, ConfigFile& file) {
  // A second reading replaces the first rule's data.
  if (emitter.destroyRuleContext) emitter.destroyRuleContext(emitter.ruleContext);
  // The "always" rule is put in place before the key is read, so an absent or unknown rule leaves
  // a complete set of pointers. Clearing the context and its destructor also keeps the emitter's
  // destructor from deleting the old context again.
  emitter.ruleContext = nullptr;
  emitter.destroyRuleContext = nullptr;
  emitter.onMoleDrop = nullptr;
  emitter.generatable = &moleGeneratable_Always;
  emitter.generate = &generate_Always;
  std::string rule;
  if (!file.getProperty_String("MoleTypes.GeneratableRule", rule) || rule == "always") return;
  if (rule != "slot_enough") {
    WAM_TRACE("[MoleEmitter] Unknown generatable rule: %s", rule.c_str());
    return;
  }
  emitter.generatable = &moleGeneratable_SlotEnough;
  emitter.generate = &generate_SlotEnough;
  emitter.destroyRuleContext = &generatingRuleContextDestructor_SlotEnough;
  emitter.onMoleDrop = &onMoleDrop_SlotEnough;
  // The emitter owns this context through ruleContext and frees it with the destructor set above,
  // which must match its type.
  SlotEnoughContext* slots = new SlotEnoughContext;
  emitter.ruleContext = slots;
  _XUIOBJ* group = MoleXui::findInScene("MoleBorningPoints", Xui::XuiGroup::s_hClass);
  if (!group) WAM_TRACE("[MoleEmitter] The game scene has no group MoleBorningPoints");
  for (_XUIOBJ* child = MoleXui::childAt(group, 0); child;) {
    char const* id = nullptr;
    XuiElementGetId(child, &id);
    if (!XuiDynamicCast(child, Xui::XuiControl::s_hClass)) {
      WAM_TRACE("[MoleEmitter] MoleBorningPoints holds an element that is no control: %s", id ? id : "");
    } else {
      // Every slot starts out free, named by its control's id, in the order of the group's
      // children.
      slots->freeSlots.push_back(id ? id : "");
    }
    _XUIOBJ* next = nullptr;
    if (XuiElementGetNext(child, &next) < 0) break;
    child = next;
  }
}

void configActionAnimation(MoleAction& action, std::string const& value) {
  if (value == "timeline") {
    action.animation = &animation_Timeline;
  } else {
    WAM_TRACE("[MoleEmitter] Unknown animation type: %s", value.c_str());
  }
}

void configActionNextRule(MoleAction& action, std::string const& value) {
  if (value.empty() || value == "always") {
    action.nextRule = &nextAction_Always;
  } else if (value == "never") {
    action.nextRule = &nextAction_Never;
  } else if (value == "motion_end") {
    action.nextRule = &nextAction_MotionEnd;
  } else if (value == "animation_end") {
    action.nextRule = &nextAction_AnimationEnd;
  } else {
    action.nextRule = nullptr;
    WAM_TRACE("[MoleEmitter] Unknown next rule type: %s", value.c_str());
  }
}

bool moleGeneratable_Always(MoleEmitter&) { return true; }

// Only asks whether a slot is free; it does not take one.
bool moleGeneratable_SlotEnough(MoleEmitter& emitter) {
  SlotEnoughContext const* slots = emitter.slotEnoughContext();
  return slots && !slots->freeSlots.empty();
}

int generate_Always(MoleEmitter& emitter) {
  if (emitter.moleTypes.empty()) return -1;
  if (emitter.maxProbability == -1) {
    for (auto it = emitter.moleTypes.rbegin(); it != emitter.moleTypes.rend(); ++it) {
      if (it->rangeMax > 0) {
        emitter.maxProbability = it->rangeMax + 1;
        break;
      }
    }
    // No type holds a number above 0: nothing to draw from.
    if (emitter.maxProbability == -1) {
      WAM_TRACE("[MoleEmitter] No mole type can be generated");
      return -1;
    }
  }
  int const r = tMath::iRandom() % (emitter.maxProbability + 1);
  for (std::size_t i = 0; i < emitter.moleTypes.size(); ++i) {
    MoleType const& t = emitter.moleTypes[i];
    if (t.rangeMin <= r && r <= t.rangeMax) return static_cast<int>(i);
  }
  return static_cast<int>(emitter.moleTypes.size()) - 1;
}

// The slot rule changes when a mole may come, not which type is drawn, and the draw leaves the
// slot lists alone.
int generate_SlotEnough(MoleEmitter& emitter) { return generate_Always(emitter); }

// Moves the mole's slot from the used list to the end of the free one: with A used and B free,
// dropping A leaves B, A free. A second drop of A finds it no longer used and returns, so a slot
// is not listed as free twice.
void onMoleDrop_SlotEnough(MoleEmitter& emitter, MoleInfo const& mole) {
  SlotEnoughContext* slots = emitter.slotEnoughContext();
  if (!slots) return;
  auto it = std::find(slots->usedSlots.begin(), slots->usedSlots.end(), mole.slot);
  if (it == slots->usedSlots.end()) return;
  slots->usedSlots.erase(it);
  slots->freeSlots.push_back(mole.slot);
}

// The cast back is needed because deleting through void* would not run the destructor that frees
// the slot lists.
void generatingRuleContextDestructor_SlotEnough(void* context) { delete static_cast<SlotEnoughContext*>(context); }
