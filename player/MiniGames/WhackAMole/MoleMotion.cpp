/*
 * Moves a mole's control during one phase and reads the settings for that movement.
 * MoleType::act() calls the phase's motion each frame; the motion advances phaseTime, places the
 * control and sets motionFinished, which nextAction_MotionEnd() reads. Most motions fix their path
 * on the first frame and mark it with motionStarted, which act() clears on entering the next
 * phase. The parse functions fill the same MoleAction fields the motions use, and some fields hold
 * different things for different motions.
 */
#include "MiniGames/WhackAMole/MoleMotion.h"

#include <algorithm>
#include <cmath>

#include "Base/Math/float/tMath.h"
#include "ConfigSystem/ConfigFile.h"
#include "MiniGames/WhackAMole/IMoleLogic.h"
#include "MiniGames/WhackAMole/MoleEmitter.h"
#include "MiniGames/WhackAMole/MoleInfo.h"
#include "MiniGames/WhackAMole/MoleType.h"
#include "MiniGames/WhackAMole/MoleXui.h"
#include "Xui/Class/XuiElement.h"

// The starting value lies so far off screen that the first draw is not taken for a repeat.
float lastRandPos = -10000.0f;

namespace {

constexpr float kRandMax = 32767.0f;
// Straight starts closer than this to the last one are moved apart.
constexpr float kMinStartDistance = 10.0f;
constexpr float kTwoPi = 6.28318530718f;

XuiVector add(XuiVector a, XuiVector b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
XuiVector sub(XuiVector a, XuiVector b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
XuiVector scale(XuiVector a, float s) { return {a.x * s, a.y * s, a.z * s}; }
// A zero vector gives zero back instead of a division by zero.
XuiVector unit(XuiVector a) {
  float const length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return length > 0 ? scale(a, 1.0f / length) : XuiVector{};
}

// The status indexes the table unchecked here; act() tests its bounds before it calls a motion.
MoleAction const& phase(MoleType const& type, MoleInfo const& mole) { return type.actions[mole.status]; }

// The phase's share of its time; a time of 0 is over at once.
float progress(MoleInfo const& mole, float time) {
  // Not clamped: 3 seconds into a phase of 2 gives 1.5, so callers compare with >= 1.
  if (time > 0) return mole.phaseTime / time;
  return mole.phaseTime >= 0 ? 1.0f : 0.0f;
}

// The start and end of a straight or curve motion, its x drawn between
// start and maxStart away from the last one.
void chooseStraightPath(MoleAction const& a, MoleInfo& mole) {
  float const r = static_cast<float>(tMath::iRandom()) / kRandMax;
  float x = a.start.x + r * (a.maxStart.x - a.start.x);
  // A draw too near the last one goes to the middle of the wider side, given start.x below
  // maxStart.x. With a range of 0 to 400 and a last x of 100, a draw of 105 has 100 to the left
  // and 300 to the right, so x becomes 100 + 150 = 250. With a last x of 300 it would become 300 -
  // 150 = 150. A range of zero width keeps its one x.
  if (std::fabs(lastRandPos - x) < kMinStartDistance) {
    float const toStart = std::fabs(lastRandPos - a.start.x);
    float const toMax = std::fabs(lastRandPos - a.maxStart.x);
    x = toStart > toMax ? lastRandPos - toStart / 2 : lastRandPos + toMax / 2;
  }
  lastRandPos = x;
  mole.motionFrom = {x, a.start.y, a.start.z};
  // The end takes the drawn x, not a.end.x, so the path runs straight up or down the screen.
  mole.motionTo = {x, a.end.y, a.end.z};
  mole.motionStarted = true;
}

// A missing key leaves the field as it was, and is traced only when a message is passed.
void readFloat(ConfigFile& file, std::string const& key, float& into, char const* missing = nullptr) {
  float value = 0;
  if (file.getProperty_Real(key.c_str(), value)) {
    into = value;
  } else if (missing) {
    WAM_TRACE("%s", missing);
  }
}

// Leaves the target untouched and returns false when the key is missing.
bool readVector(ConfigFile& file, std::string const& key, XuiVector& into) {
  ConfigDefine::tVector<3> v;
  if (!file.getProperty_Vec3(key.c_str(), v)) return false;
  into = {v.v[0], v.v[1], v.v[2]};
  return true;
}

void readTimes(MoleAction& a, ConfigFile& file, std::string const& prefix, char const* missingTime) {
  readFloat(file, prefix + "Time", a.time, missingTime);
  readFloat(file, prefix + "TimeModulus", a.timeModulus);
}

}  // namespace

void _motion_StraightCommon(MoleType const& type, MoleInfo& mole, wam_real dt, XuiVector const& from,
                            XuiVector const& to) {
  MoleAction const& a = phase(type, mole);
  mole.phaseTime += dt;
  float t = progress(mole, a.time);
  mole.motionFinished = t >= 1;
  if (mole.motionFinished) t = 1;
  // A modulus of 0 gives even speed. A positive one runs ahead: with 1, half the time covers (0.5
  // + 1) * 0.5 = 0.75 of the path. A negative one lags: with -1 it is 0.25.
  float const s = ((1 - t) * a.timeModulus + 1) * t;
  XuiVector at = add(from, scale(sub(to, from), s));
  // A modulus above 1 arrives early, at 1 / modulus of the time: with 2, s is already 1 at t =
  // 0.5. The mole is then held at the end point and the motion counts as finished.
  if (s >= 1) {
    mole.motionFinished = true;
    at = to;
  }
  MoleXui::setPosition(mole.xuiObj, at);
}

// Leaves the position alone and only waits; a time of 0 finishes in the first frame.
bool motion_Stay(MoleType const& type, MoleInfo& mole, wam_real dt) {
  mole.phaseTime += dt;
  mole.motionFinished = progress(mole, phase(type, mole).time) >= 1;
  return true;
}

bool motion_Straight(MoleType const& type, MoleInfo& mole, wam_real dt) {
  if (!mole.motionStarted) chooseStraightPath(phase(type, mole), mole);
  _motion_StraightCommon(type, mole, dt, mole.motionFrom, mole.motionTo);
  return true;
}

// Follows the straight path at even speed and adds a sine swing at right angles to it.
bool motion_Curve(MoleType const& type, MoleInfo& mole, wam_real dt) {
  MoleAction const& a = phase(type, mole);
  if (!mole.motionStarted) chooseStraightPath(a, mole);
  mole.phaseTime += dt;
  float const t = progress(mole, a.time);
  mole.motionFinished = t >= 1;
  XuiVector const path = sub(mole.motionTo, mole.motionFrom);
  XuiVector const u = unit(path);
  XuiVector const base = add(mole.motionFrom, scale(path, t));
  // The path direction turned by a quarter: a path straight down, (0, 1), swings along (1, 0),
  // which is sideways.
  XuiVector const w = unit({u.y, -u.x, 0});
  float d = 0;
  // No frequency, no swing: the period would be endless.
  if (a.curveFrequency > 0) {
    float const period = 1.0f / a.curveFrequency;
    float const whole = std::floor(mole.phaseTime / period);
    // The part of the current swing already done. With a frequency of 2 the period is 0.5; at
    // phaseTime 0.625 one whole period is past and f = 0.125 / 0.5 = 0.25, the peak, so d is the
    // full curveRange.
    float const f = (mole.phaseTime - whole * period) / period;
    d = tMath::tSin(f * kTwoPi) * a.curveRange;
  }
  MoleXui::setPosition(mole.xuiObj, add(base, scale(w, d)));
  return true;
}

bool motion_TargetedStraight(MoleType const& type, MoleInfo& mole, wam_real dt) {
  if (!mole.motionStarted) {
    // Starts from where the earlier phase left the mole, so only the end point is configured.
    mole.motionFrom = MoleXui::position(mole.xuiObj, {});
    mole.motionStarted = true;
  }
  _motion_StraightCommon(type, mole, dt, mole.motionFrom, phase(type, mole).end);
  return true;
}

bool motion_DirectinalStraight(MoleType const& type, MoleInfo& mole, wam_real dt) {
  MoleAction const& a = phase(type, mole);
  if (!mole.motionStarted) {
    mole.motionFrom = MoleXui::position(mole.xuiObj, {});
    if (mole.motionOverride) {
      // The first overridden move goes forward, and once overrideUsed is set the length is
      // negated. With direction (1, 0, 0) and length 50 a mole at x 100 goes to 150, and its next
      // directional phase brings it back to 100.
      float const length = mole.overrideUsed ? -mole.motionLength : mole.motionLength;
      mole.motionTo = add(mole.motionFrom, scale(mole.motionDirection, length));
      mole.overrideUsed = true;
    } else {
      // The directional motion keeps its direction and length in these words.
      mole.motionTo = add(mole.motionFrom, scale(a.maxStart, a.curveRange));
    }
    mole.motionStarted = true;
  }
  _motion_StraightCommon(type, mole, dt, mole.motionFrom, mole.motionTo);
  return true;
}

bool motion_RadiateStraight(MoleType const& type, MoleInfo& mole, wam_real dt) {
  if (!mole.motionStarted) {
    mole.motionFrom = MoleXui::position(mole.xuiObj, {});
    float const r = static_cast<float>(tMath::iRandom()) / kRandMax;
    // Off the right edge of the 480-pixel screen, at any height.
    mole.motionTo = {500.0f, r * 312.0f - 20.0f, 0.0f};
    mole.motionStarted = true;
  }
  _motion_StraightCommon(type, mole, dt, mole.motionFrom, mole.motionTo);
  return true;
}

// Puts the mole on a free borning point in one frame and reserves that point for it. A mole that
// gets no point is marked finished.
bool motion_RandomTargetedPoint(MoleType const& type, MoleInfo& mole, wam_real) {
  mole.motionFinished = true;
  // Later frames of the phase must not reserve a second point.
  if (mole.motionStarted) return true;
  MoleEmitter* emitter = MoleInfo::moleLogic ? MoleInfo::moleLogic->getMoleEmitter() : nullptr;
  SlotEnoughContext* slots = emitter ? emitter->slotEnoughContext() : nullptr;
  if (!slots) {
    // The borning points are kept only by the rule "slot_enough".
    WAM_TRACE("[MoleMotion] targeted_point needs the generation rule slot_enough");
    mole.finished = true;
    return true;
  }
  std::string name;
  bool taken = false;
  if (type.moleBorningPoints.empty()) {
    if (!slots->freeSlots.empty()) {
      int const count = static_cast<int>(slots->freeSlots.size());
      // The upper bound is the last valid index, which is why an empty list is ruled out first.
      name = slots->freeSlots[static_cast<std::size_t>(tMath::tRand<int>(0, count - 1))];
      taken = true;
    }
  } else {
    // One name is drawn from the type's own list; if that point is in use the mole is given up,
    // even if another of its points is free.
    name = type.moleBorningPoints[static_cast<std::size_t>(tMath::iRandom()) % type.moleBorningPoints.size()];
    taken = std::find(slots->freeSlots.begin(), slots->freeSlots.end(), name) != slots->freeSlots.end();
  }
  if (!taken) {
    mole.finished = true;
    return true;
  }
  _XUIOBJ* points = MoleXui::findInScene("MoleBorningPoints", nullptr);
  MoleXui::setPosition(mole.xuiObj, MoleXui::position(MoleXui::childById(points, name.c_str()), {}));
  // The mole keeps the name of its point, so the point can be matched to it later.
  mole.slot = name;
  // The name is known to be in the free list here, so find() cannot return end(). Both lists
  // change together to keep each name in one of them only.
  slots->freeSlots.erase(std::find(slots->freeSlots.begin(), slots->freeSlots.end(), name));
  slots->usedSlots.push_back(name);
  mole.motionStarted = true;
  return true;
}

void parseStayMotion(MoleAction& action, ConfigFile& file, std::string const& prefix) {
  readFloat(file, prefix + "Time", action.time, "Straight motion time required");
}

void parseStraightMotion(MoleAction& action, ConfigFile& file, std::string const& prefix) {
  readVector(file, prefix + "Start", action.start);
  readVector(file, prefix + "MaxStart", action.maxStart);
  readVector(file, prefix + "End", action.end);
  readTimes(action, file, prefix, "Motion time required");
}

void parseCurveMotion(MoleAction& action, ConfigFile& file, std::string const& prefix) {
  parseStraightMotion(action, file, prefix);
  readFloat(file, prefix + "CurveRange", action.curveRange, "Curve range required");
  readFloat(file, prefix + "CurveFrequency", action.curveFrequency, "Curve frequency required");
}

void parseTargetedStraightMotion(MoleAction& action, ConfigFile& file, std::string const& prefix) {
  std::string target;
  // Target wins over End. The element's position is read once, while parsing, so the motion does
  // not follow it if it moves later.
  if (file.getProperty_String((prefix + "Target").c_str(), target)) {
    _XUIOBJ* element = MoleXui::findInScene(target.c_str(), Xui::XuiElement::s_hClass);
    action.end = MoleXui::position(element, {});
  } else if (!readVector(file, prefix + "End", action.end)) {
    WAM_TRACE("[MoleMotion] Ending data required");
  }
  readTimes(action, file, prefix, "Straight motion time required");
}

void parseDirectionalStraightMotion(MoleAction& action, ConfigFile& file, std::string const& prefix) {
  XuiVector direction;
  // Stored with length 1, so that Length alone sets the distance: (3, 4, 0) becomes (0.6, 0.8, 0),
  // and a Length of 10 moves the mole by (6, 8, 0).
  if (readVector(file, prefix + "Direction", direction)) action.maxStart = unit(direction);
  readFloat(file, prefix + "Length", action.curveRange, "Straight motion length required");
  readTimes(action, file, prefix, "Straight motion time required");
}

// Only the timing is configured; the motion picks both ends itself.
void parseRadiateStraightMotion(MoleAction& action, ConfigFile& file, std::string const& prefix) {
  readTimes(action, file, prefix, "Straight motion time required");
}
