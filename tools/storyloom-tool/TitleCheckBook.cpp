/*
 * Checks the book description and then judges whether the badges and level settings of the
 * configuration can be reached with what the book holds. The book walk goes in a fixed order: it
 * collects the spread ids, checks the mini-games, checks each spread's own description, and only
 * then tests branch choices and game pages, since those may point at any spread. Along the way the
 * shared sets of spread ids, pages, activities and game names are used to pass results between
 * steps. The badge and levelling checks read those sets and never fill them, so they give
 * meaningful answers only after the book has been walked. Problems are gathered as errors or
 * warnings, and checking goes on after most of them.
 */
#include "TitleCheck.h"

#include <tinyxml.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "GameCheck.h"
#include "GameSaveWords.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "TitlePath.h"
#include "TitleXml.h"
#include "XmlNesting.h"

// ---- the book ----

void TitleCheck::CheckBook() {
  const std::string file = "Data/" + mBook + "/BookConfig.xml";
  TiXmlDocument document;
  std::string why;
  int at = 0;
  // Nothing else can be judged without the description, so a failed load reports one error and
  // leaves the spread ids empty.
  if (!TitleXml::Load(document, file, why, at)) {
    Error(file, at, "the book description does not read: " + why);
    return;
  }
  const TiXmlElement* root = document.RootElement();
  // Both elements are optional. The null last argument means the ids of the scene's elements are
  // not collected here.
  for (const char* scene : {"LoadingScene", "LoadingSceneSkin"})
    if (const TiXmlElement* e = root->FirstChildElement(scene))
      CheckScene("Data/" + mBook + "/" + TitleXml::Slashed(TitleXml::TextOf(e)), file, e->Row(), nullptr);
  // The numbering: from 0 or from 1, without gaps, each id once.
  std::vector<std::pair<int, int>> spreads;  // id, line
  for (const TiXmlElement* e = root->FirstChildElement("Spread"); e; e = e->NextSiblingElement("Spread")) {
    int id = 0;
    if (!TitleXml::WholeNumber(e->Attribute("Id"), id)) {
      Error(file, e->Row(), "a spread without a whole-number \"Id\"");
      continue;
    }
    // The insert both records the id and detects a repeat. A repeated id is left out of spreads,
    // so that list and mSpreadIds hold the same ids, and the numbering check below can rely on
    // their count.
    if (!mSpreadIds.insert(id).second) {
      Error(file, e->Row(), "spread " + std::to_string(id) + " is listed twice");
      continue;
    }
    spreads.push_back({id, e->Row()});
  }
  // Since ids are unique, as many ids as there are places in the range means that any gap pushes
  // at least one id outside it. With ids 1, 2 and 4, from is 1 and count is 3, so the range is 1-3
  // and spread 4 is reported; the missing 3 itself is not named.
  const int from = mSpreadIds.count(0) ? 0 : 1;
  const int count = static_cast<int>(mSpreadIds.size());
  for (const auto& s : spreads)
    if (s.first < from || s.first >= from + count)
      Error(file, s.second,
            "spread id " + std::to_string(s.first) + " is outside the book's numbering " + std::to_string(from) + "-" +
                std::to_string(from + count - 1) + ": the page turns never reach it");
  GameCheck check(*this);
  const std::vector<GameSaveWords::Entry> games = check.BookGames(file, root);
  const std::vector<GameSaveWords::Verdict> verdicts = GameSaveWords::Judge(games);
  const TiXmlElement* e = root->FirstChildElement("MiniGame");
  // games[i], verdicts[i] and the i-th MiniGame element must describe the same entry. e is used
  // without a null test, so BookGames has to return no more entries than there are elements, in
  // document order.
  for (std::size_t i = 0; i < games.size(); ++i, e = e->NextSiblingElement("MiniGame")) {
    const std::string& name = games[i].name;
    mMiniGames.insert(name);
    CheckGameSpread(file, e);
    std::string why = check.Entry(file, e->Row(), name, e->Attribute("FilePath") ? e->Attribute("FilePath") : "");
    // The clobber verdict is used only when the entry has no fault of its own, so these two checks
    // add at most one error a game. The line is pushed directly because it starts with the game's
    // name instead of a file and line.
    if (why.empty()) why = verdicts[i].clobbers;
    if (!why.empty()) mErrors.push_back("mini-game " + name + ": " + why);
    mWarnings.insert(mWarnings.end(), verdicts[i].warnings.begin(), verdicts[i].warnings.end());
  }
  // An absent key is accepted; a value that is no whole number gets the same error as an unlisted
  // spread.
  for (const char* key : {"GlossarySpread", "RewardSpread"})
    if (const Setting* s = Find("Book." + mBook + "." + key)) {
      int id = 0;
      if (!TitleXml::WholeNumber(s->value.c_str(), id) || !mSpreadIds.count(id))
        Error("Data/config.xml", s->line,
              std::string("\"") + key + "\" names spread " + s->value + ", which the book does not list");
    }
  std::map<std::string, int> described;  // a description's path, the first spread id it has
  for (const auto& s : spreads) {
    IStage::ISSpreadMonitor monitor;
    monitor.loadBookConfig(mBook);
    const std::string path = monitor.getSpreadXmlPath(s.first);
    // emplace keeps the first id when the path is already there. If spreads 3 and 5 lead to the
    // same file, the error stands at spread 5's line and names spread 3, and the file goes through
    // CheckSpread once.
    const auto first = described.emplace(path, s.first);
    if (!first.second) {
      Error(file, s.second,
            "spread " + std::to_string(s.first) + " is spread " + std::to_string(first.first->second) + " again (" +
                path + "): its pages, and their questions, come round a second time");
      continue;
    }
    CheckSpread(s.first, path, s.second);
  }
  // Choices wait until the spread loop is done because one may lead forward to a spread read
  // later. A choice whose spread is not listed is passed over here.
  for (const Choice& c : mChoices)
    if (mSpreadIds.count(c.spread) && !mPages.count(std::to_string(c.spread) + "_" + std::to_string(c.page)))
      Error(c.file, c.line,
            "the branch choice leads to page " + std::to_string(c.page) + " of spread " + std::to_string(c.spread) +
                ", which has no such page (its pages: " + PagesOf(c.spread) + ")");
  // A game stands on a page of the book: one on a page that is not there is
  // never offered.
  for (const TiXmlElement* g = root->FirstChildElement("MiniGame"); g; g = g->NextSiblingElement("MiniGame")) {
    const std::string name = g->Attribute("Name") ? g->Attribute("Name") : "";
    int spread = 0, page = 0;
    // The page is tested only once the spread is known to be listed, so an entry gets one error at
    // most from this pair of tests. Page 2 of spread 3 is looked up as "3_2".
    if (!TitleXml::WholeNumber(g->Attribute("SpreadId"), spread) || !mSpreadIds.count(spread)) {
      Error(file, g->Row(),
            "the game entry " + name + " stands on spread \"" +
                (g->Attribute("SpreadId") ? g->Attribute("SpreadId") : "") +
                "\", which the book does not list: the game is never offered");
    } else if (!TitleXml::WholeNumber(g->Attribute("PageId"), page) ||
               !mPages.count(std::to_string(spread) + "_" + std::to_string(page))) {
      Error(file, g->Row(),
            "the game entry " + name + " stands on page \"" + (g->Attribute("PageId") ? g->Attribute("PageId") : "") +
                "\" of spread " + std::to_string(spread) + ", which has no such page (its pages: " + PagesOf(spread) +
                "): the game is never offered");
    }
  }
}

std::string TitleCheck::PagesOf(int spread) const {
  std::string pages;
  // The underscore belongs to the prefix so that spread 1 does not also match the pages of spread
  // 12.
  const std::string prefix = std::to_string(spread) + "_";
  // The set is sorted as text, so pages 1, 2 and 10 come out as "1, 10, 2".
  for (const std::string& p : mPages)
    if (p.compare(0, prefix.size(), prefix) == 0) pages += (pages.empty() ? "" : ", ") + p.substr(prefix.size());
  return pages.empty() ? std::string("none") : pages;
}

void TitleCheck::CheckGameSpread(const std::string& book, const TiXmlElement* entry) {
  const char* named = entry->Attribute("FilePath");
  if (!named || !*named) {
    Error(book, entry->Row(), "the game entry names no intro and outro spread (\"FilePath\")");
    return;
  }
  const std::string path = Resolved("Data/" + mBook + "/" + TitleXml::Slashed(named), book, entry->Row());
  // Resolved has already reported a path outside the title folder, so no second error is added.
  if (path.empty()) return;
  if (!Exists(path)) {
    Error(book, entry->Row(), Missing("the game's intro and outro spread", path));
    return;
  }
  TiXmlDocument document;
  std::string why;
  int at = 0;
  if (!TitleXml::Load(document, path, why, at)) {
    Error(path, at, "does not read: " + why);
    return;
  }
  // What the player's reader refuses as it reads the spread, from the game
  // folder as the player reads it.
  IStage::ISSpreadMonitor monitor;
  // Both members are set before readSpreadXml so that they are in place while the spread is read.
  // The reader's faults are copied to mErrors as they stand, without a file and line being added.
  monitor.m_nIsMiniGameSpread = 1;
  monitor.m_nSpreadResource.m_sPath0 = "Data/" + mBook + "/MiniGame/";
  if (monitor.readSpreadXml(path))
    for (const std::string& fault : monitor.m_nTitleFaults) mErrors.push_back(fault);
  const std::string folder = TitleXml::Folder(path);
  std::string scenes[2];  // its skin and its scene
  // The fourth letter tells the two names apart: 'S' in "XuiSkinFile" selects slot 0, 'F' in
  // "XuiFile" selects slot 1. A slot stays empty when its element is missing or its file fails
  // CheckScene, and without the scene the texts below have no box to be measured against.
  for (const char* scene : {"XuiSkinFile", "XuiFile"}) {
    const TiXmlElement* e = document.RootElement()->FirstChildElement(scene);
    if (!e || !*TitleXml::TextOf(e))
      Error(path, 0, std::string("names no ") + (scene[3] == 'S' ? "skin" : "scene") + " (" + scene + ")");
    else if (CheckScene(folder + TitleXml::Slashed(TitleXml::TextOf(e)), path, e->Row(), nullptr))
      TitlePath::Resolve(folder + TitleXml::Slashed(TitleXml::TextOf(e)), scenes[scene[3] == 'S' ? 0 : 1]);
  }
  // The game's rule and its outro's words are story texts: measured as a
  // story page's.
  if (scenes[1].empty()) return;
  TitleXml::Walk(document.RootElement(), [&](const TiXmlElement* e) {
    const char* content = e->Attribute("Content");
    const char* source = e->Attribute("SourceName");
    const char* type = e->Attribute("Type");
    // A missing Type counts as 0, the story text; texts of other types are not measured.
    if (std::string(e->Value()) != "Text" || !content || !source || (type && std::string(type) != "0")) return;
    std::string name = TitleXml::Slashed(source);
    // Only the part after the last slash names the element. Without a slash rfind gives npos, and
    // adding 1 wraps to 0, which keeps the whole name.
    name = name.substr(name.rfind('/') + 1);
    mMeasured.push_back({path, e->Row(), "the story text", "", name, content, scenes[1], scenes[0]});
  });
}

// ---- what the reader can reach ----

namespace {

// The kind each badge id is reported as: 1 counter, 2 collection, 3 run.
int KindOf(int id) {
  if (id <= 8) return 2;
  if (id == 11) return 3;
  return 1;
}

// Whatever is not 1 or 2 is called a run, so callers must pass 1 to 3; CheckAchievements rejects
// other types before it gets here.
const char* KindName(int kind) { return kind == 1 ? "counter" : kind == 2 ? "collection" : "run"; }

}  // namespace

// Walks the configuration nodes instead of the values, so a badge that lacks its type or goal is
// still seen. The tests run from the number, through type and goal, to whether the book can
// satisfy the badge, and each failure ends that badge's turn, so a badge gets at most one line.
void TitleCheck::CheckAchievements() {
  const std::string file = "Data/config.xml";
  const std::string base = "Book." + mBook + ".Achievements.";
  std::set<int> questions;
  for (const Activity& a : mActivities) questions.insert(a.questions.begin(), a.questions.end());
  for (const auto& node : mNodeLines) {
    if (node.first.compare(0, base.size(), base) != 0) continue;
    const std::string name = node.first.substr(base.size());
    // Keeps only the direct children of Achievements: "4" is a badge, while a node below it such
    // as "4.x" is skipped.
    if (name.find('.') != std::string::npos) continue;
    const std::string key = base + name + ".";
    const Setting* typeKey = Find(key + "type");
    const Setting* goalKey = Find(key + "goal");
    const int line = node.second;
    int id = 0, type = 0, goal = 0;
    if (!TitleXml::WholeNumber(name.c_str(), id) || id < 1 || id > 20) {
      Error(file, line, "badge \"" + name + "\" is never read: badges are numbered 1 to 20");
      continue;
    }
    const std::string badge = "badge " + name;
    if (id >= 17) {
      Warning(file, line,
              badge +
                  " is always the level change's own counter with goal 1; its type and goal here "
                  "are not used");
      continue;
    }
    // The null tests must come first, since the later conditions read through both pointers.
    if (!typeKey || !goalKey || !TitleXml::WholeNumber(typeKey->value.c_str(), type) ||
        !TitleXml::WholeNumber(goalKey->value.c_str(), goal) || type < 1 || type > 3 || goal <= 0) {
      Error(file, line,
            badge +
                " declares nothing: it needs a \"type\" of 1 (counter), 2 (collection) or 3 (run) "
                "and a \"goal\" above 0");
      continue;
    }
    if (type != KindOf(id)) {
      Error(file, typeKey->line,
            badge + " is declared a " + std::string(KindName(type)) + ", but the book reports it as a " +
                KindName(KindOf(id)) + ": it is never earned");
      continue;
    }
    const std::string never = badge + " (goal " + std::to_string(goal) + ") is never earned: ";
    if (id == 1) {
      const Setting* mapping = Find(key + "bEnablePageMapping");
      // Any value but "0" ends the check here, so the page count is compared with the goal only
      // when the key is absent or "0".
      if (mapping && mapping->value != "0") continue;
      // A copy, because the exclusions concern this badge alone and mPages is shared with the
      // other checks.
      std::set<std::string> pages = mPages;
      int excluded = -1;
      if (const Setting* count = Find(key + "excludeCount")) TitleXml::WholeNumber(count->value.c_str(), excluded);
      // Without excludeCount the bound stays -1 and nothing is removed. With 12 pages and two
      // different ones excluded, 10 count: a goal of 10 passes and 11 is an error. Excluding an
      // unknown page, or the same one twice, changes nothing.
      for (int k = 1; k <= excluded; ++k)
        if (const Setting* e = Find(key + "exclude" + std::to_string(k))) pages.erase(e->value);
      if (static_cast<int>(pages.size()) < goal)
        Error(file, goalKey->line,
              never + "the book has " + std::to_string(pages.size()) + " page" + (pages.size() == 1 ? "" : "s") +
                  " that count for it");
    } else if (id == 2) {
      if (mGlossaryPages == 0) Error(file, goalKey->line, never + "the book shows no glossary word page");
    } else if (id >= 4 && id <= 8) {
      if (static_cast<int>(mActivityPages.size()) < goal)
        Error(file, goalKey->line,
              never + "right answers count once per activity page, and the book has " +
                  std::to_string(mActivityPages.size()));
    } else if (id >= 14 && id <= 16) {
      // The player counts it when the game named "MiniGameN" is won.
      const std::string game = "MiniGame" + std::to_string(id - 13);
      // Badge 14 looks for "MiniGame1", 15 for "MiniGame2" and 16 for "MiniGame3"; the name must
      // match exactly.
      if (!mMiniGames.count(game))
        Error(file, goalKey->line, never + "it counts the game \"" + game + "\", which the book does not list");
    } else if (id != 3 && questions.empty()) {
      // Only badges 9 to 13 get here, as the branches above take the others and badge 3 is
      // excluded by the condition.
      Error(file, goalKey->line, never + "it counts answers or level rises, and the book asks no question");
    }
  }
}

void TitleCheck::CheckLevelling() {
  if (mActivities.empty()) return;
  const std::string file = "Data/config.xml";
  const std::string book = "Book." + mBook + ".";
  const Setting* assessKey = Find(book + "LvAssessment");
  const Setting* upKey = Find(book + "LvUpThreshold");
  // Stays 0 without the key, and no question count is below 0. The warning that reads assessKey is
  // therefore reached only when the key exists.
  int assess = 0;
  if (assessKey) TitleXml::WholeNumber(assessKey->value.c_str(), assess);
  // strtof gives 0 for text that is no number, so such a value is warned about like a 0. A value
  // above 1 can only come from a key that exists, which is why that branch reads upKey without a
  // test.
  const float up = upKey ? std::strtof(upKey->value.c_str(), nullptr) : 0.0f;
  if (up <= 0.0f)
    Warning(file, upKey ? upKey->line : 0,
            "\"" + book + "LvUpThreshold\" is " + (upKey ? "0" : "missing (0)") +
                ": every assessment raises the level, a wrong answer too");
  else if (up > 1.0f)
    Warning(file, upKey->line, "\"LvUpThreshold\" " + upKey->value + " is above 1: no level ever rises");
  // Each question counts once until an assessment, which needs LvAssessment
  // answers: a level that asks fewer never changes.
  const Setting* visitKey = Find("AutoLeveling.bAccessEachActivity");
  const Setting* countKey = Find("AutoLeveling.NumActivity");
  // Stays 0 without NumActivity, which keeps the loop that reads countKey from running.
  int count = 0;
  if (countKey) TitleXml::WholeNumber(countKey->value.c_str(), count);
  const bool visitEach = visitKey && (visitKey->value == "true" || visitKey->value == "1");
  for (int level = 1; level <= 3; ++level) {
    std::set<int> questions, ids;
    for (const Activity& a : mActivities)
      if (a.level == level) {
        // A set, so a question shared by two activities counts once: {1, 2} and {2, 3} make three
        // different questions, and an LvAssessment of 4 is warned about.
        questions.insert(a.questions.begin(), a.questions.end());
        ids.insert(a.id);
      }
    if (ids.empty()) continue;
    const std::string at = "at level " + std::to_string(level);
    if (static_cast<int>(questions.size()) < assess)
      Warning(file, assessKey->line,
              at + " the book asks " + std::to_string(questions.size()) + " different question" +
                  (questions.size() == 1 ? "" : "s") + ", fewer than \"LvAssessment\" " + assessKey->value +
                  ": the level never changes there");
    // Level 3 is the last level looked at, so the test for rising from a level does not apply to
    // it.
    if (!visitEach || level == 3) continue;
    // The checked activities are cleared on every level change, and a level
    // offers only its own activities.
    for (int n = 1; n <= count; ++n)
      if (!ids.count(n)) {
        // With NumActivity 4 and activities 1, 2 and 4, the loop stops at 3 and lists "1, 2, 4".
        // Only the first missing Id is told, one warning a level.
        std::string offered;
        for (int id : ids) offered += (offered.empty() ? "" : ", ") + std::to_string(id);
        Warning(file, visitKey->line,
                at + " no activity has the Id " + std::to_string(n) +
                    " that \"bAccessEachActivity\" with \"NumActivity\" " + countKey->value +
                    " needs checked (its activities: " + offered + "): the level cannot rise from " +
                    std::to_string(level));
        break;
      }
  }
}

void TitleCheck::CheckBadgeBoard(const std::string& named) {
  std::string scene, why;
  int at = 0;
  TiXmlDocument document;
  // Resolve has to come first because it fills the path that Load opens. Either failure ends the
  // check without a message.
  if (!TitlePath::Resolve(named, scene) || !TitleXml::Load(document, scene, why, at)) return;
  const std::string frame = "F_Badges_";
  TitleXml::Walk(document.RootElement(), [&](const TiXmlElement* e) {
    const std::string id = TitleXml::TextOf(e);
    int badge = 0;
    // The rest of the id after the prefix must be a number from 1 to 16. "F_Badges_7" is looked up
    // as badge 7, while "F_Badges_17" and ids with other text there are ignored.
    if (std::string(e->Value()) != "Id" || id.compare(0, frame.size(), frame) != 0 ||
        !TitleXml::WholeNumber(id.c_str() + frame.size(), badge) || badge < 1 || badge > 16)
      return;
    // Badges 17 to 20 are the level changes', defined by the player itself.
    const std::string node = "Book." + mBook + ".Achievements." + std::to_string(badge);
    if (!mNodeLines.count(node))
      Error(scene, e->Row(),
            "the badge board shows badge " + std::to_string(badge) + ", which the configuration does not define (" +
                node + "): it is never earned and its place stays empty");
  });
}
