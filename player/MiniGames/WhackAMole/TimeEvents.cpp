/*
 * Keeps command texts and hands them to evalCommand at whole seconds of play, at milestones and
 * when a delay runs out. The evaluator is set by config, so before that call each run does
 * nothing. Play asks hasCommandAt and then calls evalCommandAt, which marks the entry as spent
 * until restart or a new config. The music id lives in MoleCommandState, not in the object, which
 * is why stopMusic is static and the states can call it without a game.
 */
#include "MiniGames/WhackAMole/TimeEvents.h"

#include <cctype>
#include <cstring>

#include "AudioSystem/WembSoundInterface.h"
#include "ConfigSystem/ConfigFile.h"
#include "MiniGames/WhackAMole/MoleCommandState.h"

namespace {

ConfigTreeNode* findNode(ConfigTreeNode* first, char const* name) {
  for (ConfigTreeNode* n = first; n; n = n->nextSibling)
    if (n->name == name) return n;
  return nullptr;
}

// The leading digits of a property name, -1 when they do not make a second
// the list can hold.
int secondOf(char const* name) {
  long second = 0;
  for (char const* c = name; std::isdigit(static_cast<unsigned char>(*c)); ++c) {
    second = second * 10 + (*c - '0');
    // Checked after each digit, so a long run of digits cannot overflow: 99999999 is refused once
    // it has reached 9999.
    if (second > TimeEvents::kMaxSecond) return -1;
  }
  return name[0] == '-' ? -1 : static_cast<int>(second);
}

}  // namespace

TimeEvents::~TimeEvents() {
  clearDelayAction();
  stopMusic();
}

void TimeEvents::run(MoleCommand const& text) {
  if (eval) eval(nullptr, nullptr, text, nullptr);
}

bool TimeEvents::config(ConfigFile& file) {
  sortEvalFuncInfo();
  eval = &evalCommand;
  events.clear();
  ConfigTreeNode* hud = findNode(file.getRoot(), "HUD");
  ConfigTreeNode* node = hud ? hud->findChild("TimeEvents") : nullptr;
  // A file without the section still succeeds: the per-second list stays empty and the milestone
  // texts keep what they held.
  if (!node) {
    WAM_TRACE("[TimeEvents] The configuration has no HUD.TimeEvents");
    return true;
  }
  struct Named {
    char const* name;
    MoleCommand* text;
  };
  Named const named[] = {{"MissEvent", &missEvent},
                         {"GameEnter", &gameEnter},
                         {"GameStart", &gameStart},
                         {"GameOver", &gameOver},
                         {"Win", &win},
                         {"Lose", &lose}};
  for (ConfigDefine::ConfigDataNode const* property : node->properties) {
    char const* name = property->name.c_str();
    char const* value = property->text();
    bool done = false;
    for (Named const& n : named) {
      if (std::strcmp(name, n.name) == 0) {
        *n.text = value;
        done = true;
      }
    }
    if (done) continue;
    int const t = secondOf(name);
    if (t < 0) {
      WAM_TRACE("[TimeEvents] Time event %s is not a second of play", name);
      continue;
    }
    // The first text for a second wins: after "5", the name "05" also gives 5 and is refused. An
    // entry that only fills a gap has an empty command and can still be taken.
    if (static_cast<int>(events.size()) > t && !events[static_cast<std::size_t>(t)].command.empty()) {
      WAM_TRACE("[TimeEvents] Time event %s: second %d has an event already", name, t);
      continue;
    }
    // The index is the second itself: "12" on an empty list makes 13 entries, and the empty ones
    // before it count as no event.
    if (static_cast<int>(events.size()) <= t) events.resize(static_cast<std::size_t>(t) + 1);
    events[static_cast<std::size_t>(t)].command = value;
  }
  return true;
}

bool TimeEvents::hasCommandAt(int second) const {
  if (second < 0 || second >= static_cast<int>(events.size())) return false;
  TimeCommand const& e = events[static_cast<std::size_t>(second)];
  return !e.executed && !e.command.empty();
}

void TimeEvents::evalCommandAt(int second) {
  if (second < 0 || second >= static_cast<int>(events.size())) return;
  if (!eval) return;
  // Marked before the text runs, since play asks again on each frame of the same second and the
  // command would repeat. After the run the list may be a different one.
  events[static_cast<std::size_t>(second)].executed = true;
  // A copy: the text may read the configuration anew and replace the list.
  MoleCommand const text = events[static_cast<std::size_t>(second)].command;
  run(text);
}

void TimeEvents::evalMissEvent() { run(missEvent); }
void TimeEvents::evalCommandAtGameEnter() { run(gameEnter); }
void TimeEvents::evalCommandAtGameStart() { run(gameStart); }
void TimeEvents::evalCommandAtGameOver() { run(gameOver); }
void TimeEvents::evalCommandAtWin() { run(win); }
void TimeEvents::evalCommandAtLose() { run(lose); }

void TimeEvents::update(wam_real dt) {
  // By index: a running action may append to the list.
  std::size_t i = 0;
  while (i < delayActions.size()) {
    delayActions[i].time -= dt;
    if (delayActions[i].time > 0) {
      ++i;
      continue;
    }
    // Copied and erased before it runs, because the text may append to the list or clear it. The
    // index stays, as the next action has moved into this place. An action added by the text is
    // reached in this same pass and has dt taken off at once.
    MoleCommand const text = delayActions[i].command;
    delayActions.erase(delayActions.begin() + static_cast<std::ptrdiff_t>(i));
    run(text);
  }
}

void TimeEvents::addDelayAction(float seconds, std::string const& text) { delayActions.push_back({text, seconds}); }

void TimeEvents::clearDelayAction() { delayActions.clear(); }

void TimeEvents::restart() {
  for (TimeCommand& e : events) e.executed = false;
}

void TimeEvents::stopMusic() {
  // An id of 0 means that no music plays, so a repeated call does nothing.
  if (MoleCommandState::musicId == 0) return;
  WembSound::sndStopSound(MoleCommandState::musicId);
  MoleCommandState::musicId = 0;
}
