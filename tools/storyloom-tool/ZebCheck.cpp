#include "ZebCheck.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Base/Trace.h"
#include "ConfigSystem/ConfigFile.h"
#include "MiniGames/WhackAMole/IMoleLogic.h"
#include "MiniGames/WhackAMole/MoleEmitter.h"
#include "MiniGames/WhackAMole/MoleInfo.h"
#include "MiniGames/WhackAMole/MoleType.h"
#include "MiniGames/WhackAMole/MoleWhacker.h"
#include "MiniGames/WhackAMole/TimeEvents.h"

namespace {

std::vector<std::string>* gRecord = nullptr;

// The game as the commands see it: every change is written down.
class RecordingGame : public IMoleLogic {
 public:
  void changeScore(int delta) override { say("change score by " + std::to_string(delta)); }
  void changeTime(int delta) override { say("change time by " + std::to_string(delta)); }
  int getTime() override { return 60; }
  int getScore() override { return 0; }
  void freezeForAWhile(float seconds) override { say("freeze for " + std::to_string(seconds) + " s"); }
  MoleEmitter* getMoleEmitter() override { return &mEmitter; }
  MoleWhacker* getMoleWhacker() override { return &mWhacker; }
  _XUIOBJ* getMoleTypesGroupXuiObj() override { return nullptr; }
  void getLastTapPosition(float& x, float& y) override { x = y = 0; }
  TimeEvents* getTimeEvents() override { return &mEvents; }

 private:
  static void say(std::string const& what) {
    if (gRecord) gRecord->push_back("game: " + what);
  }
  MoleEmitter mEmitter;
  MoleWhacker mWhacker;
  TimeEvents mEvents;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The command's first parameter, the cursor left where it is.
std::string FirstParameter(CommandContext const& c) {
  char const* at = c.cursor;
  while (at < c.end && IsBlank(*at)) ++at;
  char const* word = at;
  while (at < c.end && !IsBlank(*at) && *at != ':') ++at;
  return std::string(word, at);
}

// Commands whose effect leaves the game (sound, the save file, the badges)
// or shows an element of the game's scene or a copy of one (a timeline of a
// control the scene holds), which the stand-in has not: the check notes them
// and runs nothing.
bool NotedOnly(std::string const& command, CommandContext const& c) {
  for (char const* name : {"check_achievement", "set_minigame_score", "play_music", "stop_music", "play_sequence",
                           "play_sequence_never_interrupt", "play_sequence_randomized_in", "add_effect",
                           "change_visual", "play_animation_at_last_tapped"})
    if (command == name) return true;
  return command == "play_animation" && FirstParameter(c) != "this";
}

// Steps over a noted command's parameters: up to the next ':' or the next
// word of an if statement.
// The cursor stays at the end of the last parameter, before the blanks that
// follow it, as the commands' own readers leave it.
void SkipParameters(CommandContext& c) {
  for (;;) {
    char const* const after = c.cursor;
    while (c.cursor < c.end && IsBlank(*c.cursor)) ++c.cursor;
    char const* word = c.cursor;
    while (c.cursor < c.end && !IsBlank(*c.cursor) && *c.cursor != ':') ++c.cursor;
    std::string const token(word, c.cursor);
    if (token.empty() || token == "then" || token == "else" || token == "elif" || token == "endif") {
      c.cursor = after;
      return;
    }
  }
}

// Stands in for every command: notes its name and the parameters the real
// command read, which it runs unless its effect leaves the game.
bool RecordCommand(MoleType const* type, MoleInfo* mole, MoleCommand const& text, CommandContext* c) {
  char const* nameEnd = c->cursor;
  char const* name = nameEnd;
  while (name > c->start && !IsBlank(name[-1]) && name[-1] != ':') --name;
  std::string const command(name, nameEnd);
  EvalFuncInfo const* real = static_cast<EvalFuncInfo const*>(std::bsearch(
      command.c_str(), EVAL_FUNC_INFO, EVAL_FUNC_INFO_COUNT, sizeof(EvalFuncInfo), &EvalFuncInfo::cmpSchEvalFuncInfo));
  std::size_t const at = gRecord ? gRecord->size() : 0;
  if (gRecord) gRecord->push_back("call: " + command);
  if (NotedOnly(command, *c)) {
    SkipParameters(*c);
  } else if (real) {
    real->handler(type, mole, text, c);
  }
  std::string params(nameEnd, c->cursor > nameEnd ? c->cursor : nameEnd);
  while (!params.empty() && (params.back() == ' ' || params.back() == '\t')) params.pop_back();
  if (gRecord && !params.empty()) (*gRecord)[at] += params;
  return true;
}

}  // namespace

std::vector<ZebCheck::Text> ZebCheck::Collect(ConfigFile& file) {
  std::vector<Text> texts;
  ConfigTreeNode* types = nullptr;
  ConfigTreeNode* hud = nullptr;
  ConfigTreeNode* whacker = nullptr;
  for (ConfigTreeNode* n = file.getRoot(); n; n = n->nextSibling) {
    if (n->name == "MoleTypes") types = n;
    if (n->name == "HUD") hud = n;
    if (n->name == "Whacker") whacker = n;
  }
  for (ConfigTreeNode* type = types ? types->firstChild : nullptr; type; type = type->nextSibling)
    for (int phase = 0; phase < eMolePhase_Count; ++phase) {
      if (phase == eMolePhase_Drop) continue;
      for (char const* word : {"Command", "PrevEvent", "PostEvent"}) {
        Text t{"MoleTypes." + type->name + kMolePhaseKeys[phase] + word, MoleCommand(), true};
        if (configMoleText(file, t.key, t.text)) texts.push_back(t);
      }
    }
  if (whacker)
    for (char const* key :
         {"Whacker.IntroPrevEvent", "Whacker.IntroPostEvent", "Whacker.OutroPrevEvent", "Whacker.OutroPostEvent"}) {
      std::string value;
      if (!file.getProperty_String(key, value)) continue;
      Text t{key, MoleCommand(), false};
      configImportedCommand(t.text, value);
      texts.push_back(t);
    }
  ConfigTreeNode* timed = hud ? hud->findChild("TimeEvents") : nullptr;
  if (timed)
    for (ConfigDefine::ConfigDataNode const* property : timed->properties)
      texts.push_back({"HUD.TimeEvents." + std::string(property->name.c_str()), property->text(), false});
  return texts;
}

std::vector<std::string> ZebCheck::Run(Text const& text) {
  static std::vector<EvalFuncInfo> rows;
  if (rows.empty()) {
    sortEvalFuncInfo();
    for (std::size_t i = 0; i < EVAL_FUNC_INFO_COUNT; ++i) rows.push_back({EVAL_FUNC_INFO[i].name, &RecordCommand});
  }
  // The language's own steps keep their meaning: an if runs its condition
  // and branch through the table, so their commands are noted one by one.
  for (EvalFuncInfo& row : rows)
    for (char const* own : {"if", "pass", "return"})
      if (std::strcmp(row.name, own) == 0)
        row.handler =
            static_cast<EvalFuncInfo const*>(std::bsearch(own, EVAL_FUNC_INFO, EVAL_FUNC_INFO_COUNT,
                                                          sizeof(EvalFuncInfo), &EvalFuncInfo::cmpSchEvalFuncInfo))
                ->handler;
  std::vector<std::string> record;
  RecordingGame game;
  IMoleLogic* const before = MoleInfo::moleLogic;
  MoleInfo::moleLogic = &game;
  gRecord = &record;
  EvalFuncTable const previous = useEvalFuncTable({rows.data(), rows.size()});
  MoleType type;
  MoleInfo mole;
  mole.status = eMolePhase_Living;
  evalCommand(text.withMole ? &type : nullptr, text.withMole ? &mole : nullptr, text.text, nullptr);
  useEvalFuncTable(previous);
  gRecord = nullptr;
  MoleInfo::moleLogic = before;
  return record;
}

std::string ZebCheck::TracesOf(std::function<void()> const& run) {
  FILE* sink = std::tmpfile();
  if (!sink) {
    run();
    return std::string();
  }
  std::FILE* const before = traceOutput();
  unsigned const level = getTraceLevel();
  unsigned const category = setTraceCategory(kTraceCategoryAll);
  setTraceLevel(level | kTraceLevelStdout);
  setTraceOutput(sink);
  run();
  setTraceOutput(before);
  setTraceLevel(level);
  setTraceCategory(category);
  std::string text;
  std::rewind(sink);
  for (int c; (c = std::fgetc(sink)) != EOF;) text += static_cast<char>(c);
  std::fclose(sink);
  return text;
}
