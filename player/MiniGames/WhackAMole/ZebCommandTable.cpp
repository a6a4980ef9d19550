/*
 * Binds the command names of Zeb texts to handlers that act on the running game, on the mole the
 * text runs for, or on state kept in MoleCommandState. A handler takes its parameters from the
 * context's cursor in the order they are written, then reaches the game through
 * MoleInfo::moleLogic. Parameters are read before a missing mole or game is noticed, so the cursor
 * still ends up behind them and the next command can run. The conditions hand their outcome to
 * setConditionIntergration, which joins it to the results before it in the if statement.
 */
#include <cmath>
#include <sstream>

#include "AudioSystem/PlayParams.h"
#include "AudioSystem/WembSoundInterface.h"
#include "Base/Math/float/tMath.h"
#include "IStage/Core/IStageApiProgress.h"
#include "IStage/ISSnd.h"
#include "MiniGames/Base/MiniGameRound.h"
#include "MiniGames/WhackAMole/IMoleLogic.h"
#include "MiniGames/WhackAMole/MoleCommandState.h"
#include "MiniGames/WhackAMole/MoleEmitter.h"
#include "MiniGames/WhackAMole/MoleInfo.h"
#include "MiniGames/WhackAMole/MoleWhacker.h"
#include "MiniGames/WhackAMole/MoleXui.h"
#include "MiniGames/WhackAMole/TimeEvents.h"
#include "MiniGames/WhackAMole/ZebCommand.h"
#include "MiniGames/WhackAMole/ZebCommandTable.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

// The index picked last by play_sequence_randomized_in, shared by all its lists. -1 equals no
// index, so the first pick is taken as drawn.
int lastSequencePick = -1;

namespace {

constexpr int kMiniGameChoiceType = 5;

// Every handler has the one signature; most read only the context.
#define ZEB_HANDLER(name)                                                                               \
  bool name([[maybe_unused]] MoleType const* type, [[maybe_unused]] MoleInfo* mole, MoleCommand const&, \
            [[maybe_unused]] CommandContext* c)

// Null while no game is set, so callers test it before use.
IMoleLogic* game() { return MoleInfo::moleLogic; }

MoleEmitter* emitter() { return game() ? game()->getMoleEmitter() : nullptr; }

// Title scripts may use a mole's command in a text that has none.
bool needsMole(MoleInfo* mole, char const* command) {
  if (mole) return true;
  WAM_TRACE("[ZebCommandTable] %s needs a mole", command);
  return false;
}

// Without a game the score counts as 0, and the score conditions compare with that.
int score() { return game() ? game()->getScore() : 0; }

// Reads a leading number: "12x" gives 12. A word without one, or a number out of range, gives 0.
int toInt(std::string const& word) {
  std::istringstream in(word);
  int value = 0;
  return in >> value ? value : 0;
}

// Running sequences are stopped first only if both the command and the emitter's allowSeqInt
// permit it; otherwise the new one starts beside them.
void playSequence(std::string const& cue, int package, bool mayInterrupt) {
  if (mayInterrupt && emitter() && emitter()->allowSeqInt) ISSnd_StopAllSequencer();
  ISSnd_PlaySequence(cue.c_str(), 0, 0, package, 0, nullptr, 0);
}

// Moves both ends of the ranges behind index, to close the gap of a removed type or open it again.
// maxProbability is reset to -1 even when no type follows.
void shiftLaterTypes(MoleEmitter& e, int index, int by) {
  for (std::size_t i = static_cast<std::size_t>(index) + 1; i < e.moleTypes.size(); ++i) {
    e.moleTypes[i].rangeMin += by;
    e.moleTypes[i].rangeMax += by;
  }
  e.maxProbability = -1;
}

// An index of 0 or more also proves that emitter() is not null, which the callers rely on when
// they dereference it.
int namedType(std::string const& name) {
  int const index = emitter() ? emitter()->findType(name) : -1;
  if (index < 0) WAM_TRACE("[ZebCommandTable] No mole type named %s", name.c_str());
  return index;
}

ZEB_HANDLER(eval_ChangeScore) {
  int delta = 0;
  parseCommandParam(*c, delta);
  if (game()) game()->changeScore(delta);
  return true;
}

ZEB_HANDLER(eval_ChangeTime) {
  int delta = 0;
  parseCommandParam(*c, delta);
  if (game()) game()->changeTime(delta);
  return true;
}

ZEB_HANDLER(eval_FreezeForAWhile) {
  float seconds = 0;
  parseCommandParam(*c, seconds);
  if (game()) game()->freezeForAWhile(seconds);
  return true;
}

// Tests nothing itself: whether a badge is due is up to the text, for example by an if around the
// command.
ZEB_HANDLER(eval_CheckAchievement) {
  MiniGameRound::CountBadge();
  return true;
}

ZEB_HANDLER(eval_SetMinigameScore) {
  std::vector<std::string> words;
  parseCommandParamArray(*c, words);
  std::vector<int> thresholds;
  for (std::string const& w : words) thresholds.push_back(toInt(w));
  int choice = 0;
  // A single number is the choice itself. With more, the choice is the position of the first
  // threshold above the score: for [ 0 10 20 ], a score of 5 gives 1 and 10 gives 2. A score below
  // the first number, or at or above the last, leaves 0. The numbers must rise for this to work.
  if (thresholds.size() == 1) {
    choice = thresholds[0];
  } else if (thresholds.size() > 1 && score() >= thresholds[0]) {
    for (std::size_t i = 1; i < thresholds.size(); ++i) {
      if (score() < thresholds[i]) {
        choice = static_cast<int>(i);
        break;
      }
    }
  }
  if (PlayerProfile* archive = GetTitleArchiver()) {
    archive->data_of<ArchiveReadingPath>()->setMinigameChoiceId(
        static_cast<ArchiveReadingPath::MINIGAME_CHOICE_TYPE>(kMiniGameChoiceType), choice);
  }
  return true;
}

ZEB_HANDLER(eval_AddDelayAction) {
  float seconds = 0;
  parseCommandParam(*c, seconds);
  std::vector<std::string> words;
  parseCommandParamArray(*c, words);
  std::string delayed;
  // The spaces put back between the words let the text be split again when it is run. The list
  // ends at the first word that begins with "]", so a delayed text cannot hold a bracketed list of
  // its own.
  for (std::string const& w : words) delayed += w + " ";
  if (TimeEvents* events = game() ? game()->getTimeEvents() : nullptr) events->addDelayAction(seconds, delayed);
  return true;
}

ZEB_HANDLER(eval_PlayMusic) {
  std::string file;
  parseCommandParam(*c, file);
  // Only one id is kept. The old music has to stop before the id is overwritten, or its loop would
  // play on with no id left here to stop it.
  if (MoleCommandState::musicId != 0) {
    WembSound::sndStopSound(MoleCommandState::musicId);
    MoleCommandState::musicId = 0;
  }
  WembSound::PlayParams params;
  params.playType = 1;  // loop
  params.volume = 255;
  params.priority = 128;
  params.pan = 0;
  params.loopCount = 0;
  params.soundType = 0;
  params.is3D = 0;
  params.restorable = 1;
  params.hardwareSync = 0;
  MoleCommandState::musicId = WembSound::sndPlayByFileName(file.c_str(), &params, nullptr, 0, 0, 0, 0, -1, nullptr);
  return true;
}

ZEB_HANDLER(eval_StopMusic) {
  TimeEvents::stopMusic();
  return true;
}

// "cue package": the two plain sequence commands.
void playNamedSequence(CommandContext* c, bool mayInterrupt) {
  std::string cue;
  int package = 0;
  parseCommandParam(*c, cue);
  parseCommandParam(*c, package);
  playSequence(cue, package, mayInterrupt);
}

ZEB_HANDLER(eval_PlaySequence) {
  playNamedSequence(c, true);
  return true;
}

ZEB_HANDLER(eval_PlaySequenceNeverInterrupt) {
  playNamedSequence(c, false);
  return true;
}

ZEB_HANDLER(eval_PlaySequenceRandomizedIn) {
  std::vector<std::string> cues;
  int package = 0;
  parseCommandParamArray(*c, cues);
  parseCommandParam(*c, package);
  // Has to come before the remainder below, which would divide by zero for an empty list.
  if (cues.empty()) {
    WAM_TRACE("[ZebCommandTable] play_sequence_randomized_in needs a cue");
    return true;
  }
  int const n = static_cast<int>(cues.size());
  int r = tMath::iRandom() % n;
  // Avoids the same index twice running by taking the next one, or the first after the last: with
  // three cues, drawing 2 after 2 gives 0. A list of one cue still repeats. As the index is
  // shared, a pick from one list also steers the next pick from another.
  if (r == lastSequencePick) r = r + 1 < n ? r + 1 : 0;
  lastSequencePick = r;
  playSequence(cues[static_cast<std::size_t>(r)], package, true);
  return true;
}

ZEB_HANDLER(eval_PlayAnimation) {
  std::string target, start, end;
  parseCommandParam(*c, target);
  parseCommandParam(*c, start);
  parseCommandParam(*c, end);
  _XUIOBJ* visual = nullptr;
  // "this" is the mole's own visual object; another name is looked up as a control in the scene,
  // whose visual is then played.
  if (target == "this") {
    if (!needsMole(mole, "play_animation this")) return true;
    visual = mole->xuiObj;
  } else if (_XUIOBJ* control = MoleXui::findInScene(target.c_str(), Xui::XuiControl::s_hClass)) {
    XuiControlGetVisual(control, &visual);
  }
  MoleXui::playRange(visual, start.c_str(), end.c_str());
  return true;
}

ZEB_HANDLER(eval_PlayAnimationAtLastTapped) {
  std::string name, start, end;
  parseCommandParam(*c, name);
  parseCommandParam(*c, start);
  parseCommandParam(*c, end);
  if (MoleWhacker* whacker = game() ? game()->getMoleWhacker() : nullptr)
    whacker->playAnimationAtLastTapped(name, start, end);
  return true;
}

ZEB_HANDLER(eval_AddEffect) {
  std::string name, start, end;
  parseCommandParam(*c, name);
  parseCommandParam(*c, start);
  parseCommandParam(*c, end);
  if (needsMole(mole, "add_effect")) mole->addEffect(name, start, end);
  return true;
}

ZEB_HANDLER(eval_ChangeVisual) {
  std::string name;
  parseCommandParam(*c, name);
  if (!needsMole(mole, "change_visual")) return true;
  // Looked up before anything is destroyed, so an unknown name leaves the mole with the visual it
  // has.
  _XUIOBJ* source = MoleXui::childById(game() ? game()->getMoleTypesGroupXuiObj() : nullptr, name.c_str());
  if (!source) {
    WAM_TRACE("[ZebCommandTable] No visual named %s", name.c_str());
    return true;
  }
  // The position must be read while the old object still exists. The clone then takes over the
  // mole's handle and the old place, so the mole does not jump when its looks change.
  XuiVector const at = MoleXui::position(mole->xuiObj, {-100, -100, 0});
  if (mole->xuiObj) XuiDestroyObject(mole->xuiObj);
  mole->xuiObj = MoleXui::cloneVisual(source);
  MoleXui::setPosition(mole->xuiObj, at);
  MoleXui::show(mole->xuiObj, true);
  MoleXui::ownByGameScene(mole->xuiObj);
  return true;
}

ZEB_HANDLER(eval_RemoveMoleType) {
  std::string name;
  parseCommandParam(*c, name);
  int const index = namedType(name);
  if (index < 0) return true;
  MoleType& t = emitter()->moleTypes[static_cast<std::size_t>(index)];
  // A removed type has a negative rangeMax, so removing it twice does not shift the others twice.
  if (t.rangeMax < 1) return true;
  // With ranges 1 to 30, 31 to 50 and 51 to 100, removing the second gives a width of 20: it
  // becomes -31 to -50 and the third moves to 31 to 80. The negated ends keep the old range for
  // restore_mole_type.
  int const width = t.rangeMax - t.rangeMin + 1;
  t.rangeMin = -t.rangeMin;
  t.rangeMax = -t.rangeMax;
  shiftLaterTypes(*emitter(), index, -width);
  return true;
}

ZEB_HANDLER(eval_RestoreMoleType) {
  std::string name;
  parseCommandParam(*c, name);
  int const index = namedType(name);
  if (index < 0) return true;
  MoleType& t = emitter()->moleTypes[static_cast<std::size_t>(index)];
  // Only a negative range marks a removed type; one still in use is left as it is.
  if (t.rangeMax >= 0) return true;
  t.rangeMin = -t.rangeMin;
  t.rangeMax = -t.rangeMax;
  // The ends are positive again by now, so the width comes out as in the removal: -31 to -50 turns
  // back into 31 to 50, and the later types move up by 20.
  shiftLaterTypes(*emitter(), index, t.rangeMax - t.rangeMin + 1);
  return true;
}

ZEB_HANDLER(eval_SetMotionDirection) {
  float x = 0, y = 0, z = 0;
  parseCommandParam(*c, x);
  parseCommandParam(*c, y);
  parseCommandParam(*c, z);
  if (!needsMole(mole, "set_motion_direction")) return true;
  float const length = std::sqrt(x * x + y * y + z * z);
  // Written as a negation so that a NaN is refused along with zero; the second test refuses an
  // infinite length. The mole's motion is then unchanged.
  if (!(length > 0) || !std::isfinite(length)) {
    WAM_TRACE("[ZebCommandTable] set_motion_direction needs a direction");
    return true;
  }
  // Stored with length 1, so only the ratio of the numbers matters: 3 4 0 has length 5 and becomes
  // 0.6 0.8 0. The distance is set apart, by set_motion_length.
  mole->motionDirection = {x / length, y / length, z / length};
  mole->motionOverride = true;
  return true;
}

ZEB_HANDLER(eval_SetMotionLength) {
  float length = 0;
  parseCommandParam(*c, length);
  if (!needsMole(mole, "set_motion_length")) return true;
  mole->motionLength = length;
  // The same flag as for the direction: either command alone sets it and leaves the other value as
  // it was.
  mole->motionOverride = true;
  return true;
}

ZEB_HANDLER(eval_InterruptHit) {
  if (needsMole(mole, "interrupt_hit")) mole->interruptHit = true;
  return true;
}

ZEB_HANDLER(eval_SkipHit) {
  // Keeps the status the mole has now rather than a plain flag, so the skip stays tied to the
  // phase in which the command ran.
  if (needsMole(mole, "skip_hit")) mole->skipHit = mole->status;
  return true;
}

// Guards the calls to getSwitch and setSwitch. The range in the message is written out, so it has
// to be changed together with kSwitchCount.
bool switchIndex(int index) {
  if (index >= 0 && index < MoleCommandState::kSwitchCount) return true;
  WAM_TRACE("[ZebCommandTable] Switch %d is not one of 0 to 15", index);
  return false;
}

ZEB_HANDLER(eval_SetSwitch) {
  int index = 0, value = 0;
  parseCommandParam(*c, index);
  parseCommandParam(*c, value);
  // Any number but 0 turns the switch on; a missing value counts as 0 and turns it off.
  if (switchIndex(index)) MoleCommandState::setSwitch(index, value != 0);
  return true;
}

ZEB_HANDLER(eval_GetSwitch) {
  int index = 0;
  parseCommandParam(*c, index);
  setConditionIntergration(*c, switchIndex(index) && MoleCommandState::getSwitch(index));
  return true;
}

ZEB_HANDLER(eval_GetSwitchFalse) {
  int index = 0;
  parseCommandParam(*c, index);
  // Not the plain opposite of get_switch: for an index out of range both conditions are false.
  setConditionIntergration(*c, switchIndex(index) && !MoleCommandState::getSwitch(index));
  return true;
}

ZEB_HANDLER(eval_IsScoreGreaterThan) {
  int n = 0;
  parseCommandParam(*c, n);
  // Strictly greater: "at least 10" has to be written as is_score_greater_than 9.
  setConditionIntergration(*c, score() > n);
  return true;
}

ZEB_HANDLER(eval_IsScoreEqualsTo) {
  int n = 0;
  parseCommandParam(*c, n);
  setConditionIntergration(*c, score() == n);
  return true;
}

ZEB_HANDLER(eval_IsPhaseTimeLessThan) {
  float t = 0;
  parseCommandParam(*c, t);
  // False without a mole, as is the greater-than condition below. A phase time of exactly t fails
  // both.
  setConditionIntergration(*c, needsMole(mole, "is_phase_time_less_than") && mole->phaseTime < t);
  return true;
}

ZEB_HANDLER(eval_IsPhaseTimeGreaterThan) {
  float t = 0;
  parseCommandParam(*c, t);
  setConditionIntergration(*c, needsMole(mole, "is_phase_time_greater_than") && mole->phaseTime > t);
  return true;
}

ZEB_HANDLER(eval_IsInSlot) {
  std::string slot;
  parseCommandParam(*c, slot);
  // Compares whole names, case included. A parameter is a single word, so a slot name with a space
  // in it can never match.
  setConditionIntergration(*c, needsMole(mole, "is_in_slot") && mole->slot == slot);
  return true;
}

ZEB_HANDLER(eval_IsWhackerMiss) {
  MoleWhacker const* whacker = game() ? game()->getMoleWhacker() : nullptr;
  setConditionIntergration(*c, whacker && whacker->missed);
  return true;
}

ZEB_HANDLER(eval_IsWhackerFreeze) {
  MoleWhacker const* whacker = game() ? game()->getMoleWhacker() : nullptr;
  // The freeze command sets this time through freezeForAWhile; the condition holds for as long as
  // the value is not exactly 0.
  setConditionIntergration(*c, whacker && whacker->freezeTime != 0);
  return true;
}

#undef ZEB_HANDLER

}  // namespace

// The rows may stand in any order, as sortEvalFuncInfo sorts them in place before the first
// lookup; for the same reason the array is not const and a row's position must not be relied on.
// Names must be unique, since the binary search could return either of two equal ones, and free of
// blanks, since a name is read as one word. The words then, or, and, elif, else and endif are read
// by the if code and have no rows.
EvalFuncInfo EVAL_FUNC_INFO[] = {
    {"if", &eval_AdvIf},
    {"pass", &eval_Pass},
    {"return", &eval_Return},
    {"change_score", &eval_ChangeScore},
    {"change_time", &eval_ChangeTime},
    {"freeze", &eval_FreezeForAWhile},
    {"check_achievement", &eval_CheckAchievement},
    {"set_minigame_score", &eval_SetMinigameScore},
    {"add_delay_action", &eval_AddDelayAction},
    {"play_music", &eval_PlayMusic},
    {"stop_music", &eval_StopMusic},
    {"play_sequence", &eval_PlaySequence},
    {"play_sequence_never_interrupt", &eval_PlaySequenceNeverInterrupt},
    {"play_sequence_randomized_in", &eval_PlaySequenceRandomizedIn},
    {"play_animation", &eval_PlayAnimation},
    {"play_animation_at_last_tapped", &eval_PlayAnimationAtLastTapped},
    {"add_effect", &eval_AddEffect},
    {"change_visual", &eval_ChangeVisual},
    {"remove_mole_type", &eval_RemoveMoleType},
    {"restore_mole_type", &eval_RestoreMoleType},
    {"set_motion_direction", &eval_SetMotionDirection},
    {"set_motion_length", &eval_SetMotionLength},
    {"interrupt_hit", &eval_InterruptHit},
    {"skip_hit", &eval_SkipHit},
    {"set_switch", &eval_SetSwitch},
    {"get_switch", &eval_GetSwitch},
    {"get_switch_false", &eval_GetSwitchFalse},
    {"is_score_greater_than", &eval_IsScoreGreaterThan},
    {"is_score_equals_to", &eval_IsScoreEqualsTo},
    {"is_phase_time_less_than", &eval_IsPhaseTimeLessThan},
    {"is_phase_time_greater_than", &eval_IsPhaseTimeGreaterThan},
    {"is_in_slot", &eval_IsInSlot},
    {"is_whacker_miss", &eval_IsWhackerMiss},
    {"is_whacker_freeze", &eval_IsWhackerFreeze},
};
std::size_t const EVAL_FUNC_INFO_COUNT = sizeof EVAL_FUNC_INFO / sizeof EVAL_FUNC_INFO[0];
