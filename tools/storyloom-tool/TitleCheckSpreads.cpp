/*
 * Checks one spread of the book at a time, as the player's own spread reader sees it. CheckSpread
 * reads the description twice, as an XML tree that gives line numbers and through the spread
 * monitor that gives the values, and stops early if either fails. It then takes the skin, the
 * scene, the compiled twin and the page numbering, and goes on page by page to the branch choices,
 * glossary words, controls and questions. mBook and mSpreadIds must be filled before, as paths are
 * built from the one and branch targets looked up in the other. Pages, choices and activities
 * found on the way gather in members that outlast the call.
 */
#include "TitleCheck.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Data/ISSpreadData.h"
#include "IStage/StoryText/ISStoryText.h"
#include "TitleXml.h"
#include "TitlePath.h"
#include "XmlNesting.h"

namespace {

// The values the spread reader gives a meaning to.
const int kPageTypes[] = {0, 1, 2, 3, 4};

// A branch list ("A, B") as the spread reader splits it: an entry ends at a
// comma, and the character after the comma goes with it.
std::vector<std::string> AsTheReaderSplits(std::string rest) {
  // "A, B" gives "A" and "B", but "A,BC" gives "A" and "C", as the step after a comma is always
  // two characters. The loss is wanted here: callers compare this result with what the author
  // meant.
  std::vector<std::string> entries;
  while (!rest.empty()) {
    const std::size_t at = rest.find(',');
    entries.push_back(rest.substr(0, at));
    // The size test keeps substr from throwing when the comma is the last character: for "A," the
    // position wanted is 3 and the size 2. A trailing comma so adds no empty entry, and an empty
    // list gives no entries.
    rest = at == std::string::npos || at + 2 > rest.size() ? std::string() : rest.substr(at + 2);
  }
  return entries;
}

// What an author changes in a description, read from both forms.
bool SameRecords(const IStage::SpreadData& a, const IStage::SpreadData& b) {
  // The counts are compared first because the loops below index both sides by the length of a's
  // lists.
  if (a.m_nControlList.size() != b.m_nControlList.size() || a.m_nTextInfoList.size() != b.m_nTextInfoList.size() ||
      a.m_nAudioInfoList.size() != b.m_nAudioInfoList.size() || a.m_nPageInfoList.size() != b.m_nPageInfoList.size())
    return false;
  // Records are compared by position, so the same controls in another order count as a difference.
  for (std::size_t i = 0; i < a.m_nControlList.size(); ++i) {
    const IStage::CommonControlInfo* x = a.m_nControlList[i];
    const IStage::CommonControlInfo* y = b.m_nControlList[i];
    if (x->m_nId != y->m_nId || x->m_nControlType != y->m_nControlType || x->m_nSubType != y->m_nSubType ||
        x->m_nTriggerType != y->m_nTriggerType || x->m_nLevel != y->m_nLevel || x->m_nPageId != y->m_nPageId)
      return false;
  }
  for (std::size_t i = 0; i < a.m_nPageInfoList.size(); ++i) {
    const IStage::PageInfo* x = a.m_nPageInfoList[i];
    const IStage::PageInfo* y = b.m_nPageInfoList[i];
    // A page entry may be null: two nulls match, one null against a page is a difference, and
    // neither is dereferenced.
    if (!x || !y) {
      if (x != y) return false;
      continue;
    }
    if (x->m_nType != y->m_nType || x->m_nSelectionList.size() != y->m_nSelectionList.size()) return false;
    for (std::size_t c = 0; c < x->m_nSelectionList.size(); ++c) {
      const IStage::BranchSelection* p = x->m_nSelectionList[c];
      const IStage::BranchSelection* q = y->m_nSelectionList[c];
      if (p && q &&
          (p->m_sChoiceText != q->m_sChoiceText || p->m_nChoiceSpreadId != q->m_nChoiceSpreadId ||
           p->m_nChoicePageId != q->m_nChoicePageId))
        return false;
    }
  }
  for (std::size_t i = 0; i < a.m_nTextInfoList.size(); ++i)
    if (a.m_nTextInfoList[i]->m_sContent != b.m_nTextInfoList[i]->m_sContent ||
        a.m_nTextInfoList[i]->m_sTimeParam != b.m_nTextInfoList[i]->m_sTimeParam ||
        a.m_nTextInfoList[i]->m_sSourceName != b.m_nTextInfoList[i]->m_sSourceName)
      return false;
  for (std::size_t i = 0; i < a.m_nAudioInfoList.size(); ++i)
    if (a.m_nAudioInfoList[i]->m_sFilePath != b.m_nAudioInfoList[i]->m_sFilePath) return false;
  return true;
}

}  // namespace

// ---- spreads ----

void TitleCheck::CheckSpread(int id, const std::string& path, int line) {
  const std::string book = "Data/" + mBook + "/BookConfig.xml";
  // Without a file there is nothing to read, so the error goes to BookConfig.xml, at the line that
  // names the spread.
  if (path.empty() || !Exists(path)) {
    Error(book, line, Missing("the description of spread " + std::to_string(id), path));
    return;
  }
  IStage::ISSpreadMonitor monitor;
  monitor.loadBookConfig(mBook);
  monitor.getSpreadXmlPath(id);
  monitor.m_nSpreadId = id;
  TiXmlDocument document;
  std::string why;
  int at = 0;
  // The order matters: the spread reader runs only on a file that has loaded as XML. An empty
  // reason after a failure is therefore taken to mean that the spread reader refused it, and the
  // message says so.
  if (!TitleXml::Load(document, path, why, at) || !monitor.readSpreadXml(path)) {
    Error(path, at, "the spread description does not read: " + (why.empty() ? "the spread reader refuses it" : why));
    return;
  }
  // What the player's reader refuses as it reads the spread, in its words.
  for (const std::string& fault : monitor.m_nTitleFaults) mErrors.push_back(fault);
  // A reference into the monitor, which must live as long as r is used, that is to the end of this
  // method.
  const IStage::SpreadResourceData& r = monitor.m_nSpreadResource;
  const TiXmlElement* root = document.RootElement();
  // Row of a child element for the messages, or 0 when the description has no such element.
  const auto row = [&](const char* name) {
    const TiXmlElement* e = root->FirstChildElement(name);
    return e ? e->Row() : 0;
  };
  // Names handed to the scene check by address and then to CheckControls for each group. The skin
  // is checked with a null pointer instead, so it adds none.
  std::set<std::string> ids;
  // These members outlast the call: without clearing them, a spread whose path does not resolve
  // could keep the scene or skin of the spread checked before.
  mPageScene.clear();
  mPageSkin.clear();
  TitlePath::Resolve(TitleXml::Slashed(r.m_sPath0 + r.m_sXuiFile), mPageScene);
  TitlePath::Resolve(TitleXml::Slashed(r.m_sPath0 + r.m_sXuiSkinFile), mPageSkin);
  if (r.m_sXuiSkinFile.empty()) {
    Error(path, 0, "names no skin (XuiSkinFile)");
  } else {
    CheckScene(r.m_sPath0 + r.m_sXuiSkinFile, path, row("XuiSkinFile"), nullptr);
  }
  if (r.m_sXuiFile.empty()) {
    Error(path, 0, "names no scene (XuiFile)");
  } else if (!CheckScene(r.m_sPath0 + r.m_sXuiFile, path, row("XuiFile"), &ids)) {
    // A scene that failed its check may have left part of its ids; none of them go on to
    // CheckControls.
    ids.clear();
  }
  // The player reads the compiled twin when there is one: a twin that no
  // longer matches its description plays what the author changed back.
  const std::string twin = IStage::SpreadData::convFName(path);
  if (Exists(twin)) {
    // "compiled" is loaded from the twin, "written" is exported from the description just read, so
    // the two can be compared record by record.
    IStage::SpreadData compiled, written;
    monitor.postLoad();
    monitor.exportSpreadData(written);
    // The tests run left to right and stop at the first failure, so a twin is asked whether it is
    // complete only once it has loaded, and SameRecords sees only a twin that passed all three.
    if (!compiled.load(twin) || !compiled.isComplete() || !compiled.fitsItsLists()) {
      Warning(twin, 0, "the compiled twin does not read; the player reads " + path + " instead");
    } else if (!SameRecords(compiled, written)) {
      Warning(twin, 0,
              "the compiled twin differs from " + path +
                  ", and the player reads the twin: make it again with storyloom-tool spread convert");
    }
  }
  CheckPageIds(path, root);
  // Only the spread that the book's RewardSpread setting names is checked for a badge board, and
  // only if it names a scene.
  int reward = -1;
  if (const Setting* s = Find("Book." + mBook + ".RewardSpread"))
    if (TitleXml::WholeNumber(s->value.c_str(), reward) && reward == id && !r.m_sXuiFile.empty())
      CheckBadgeBoard(TitleXml::Slashed(r.m_sPath0 + r.m_sXuiFile));
  for (const TiXmlElement* page = root->FirstChildElement("Page"); page; page = page->NextSiblingElement("Page")) {
    CheckPage(path, id, page);
    int pageId = 0;
    TitleXml::WholeNumber(page->Attribute("Id"), pageId);
    if (id == 0 && pageId > 1)
      Warning(path, page->Row(),
              "spread 0 is the book's title page, of which the player shows page 1 only: page " +
                  std::to_string(pageId) + " never shows");
    // The key of a page across the title: page 2 of spread 3 is "3_2". mPages and mActivityPages
    // use the same form, so their entries can be matched.
    const std::string item = std::to_string(id) + "_" + std::to_string(pageId);
    mPages.insert(item);
    CheckGlossaryWords(path, page);
    CheckPageSpeaks(path, page);
    for (const TiXmlElement* events = page->FirstChildElement(); events; events = events->NextSiblingElement()) {
      // A missing Type becomes an empty string, as a std::string must not be built from a null
      // pointer.
      const std::string type = events->Attribute("Type") ? events->Attribute("Type") : "";
      // A group is read at its level, or at every level for 0.
      int level = 0;
      // A group without a Level counts as 0. "4" or "two" is reported, and the group's other
      // checks still run.
      if (const char* text = events->Attribute("Level"))
        if (!TitleXml::WholeNumber(text, level) || level < 0 || level > 3)
          Error(path, events->Row(),
                std::string("Level \"") + text +
                    "\" is none of 0 (every level) and the reading levels 1-3: the group is never read");
      if (type == "eET_ShowVDPage") ++mGlossaryPages;
      if (type == "eET_Activity") {
        // Level and id start at -1, and the question ids go into a set, so an id listed twice is
        // held once.
        Activity activity{-1, -1, {}};
        TitleXml::WholeNumber(events->Attribute("Level"), activity.level);
        TitleXml::WholeNumber(events->Attribute("Id"), activity.id);
        for (const TiXmlElement* q = events->FirstChildElement("Question"); q; q = q->NextSiblingElement("Question")) {
          int question = -1;
          if (TitleXml::WholeNumber(q->Attribute("Id"), question)) activity.questions.insert(question);
        }
        mActivities.push_back(activity);
        mActivityPages.insert(item);
      }
      CheckControls(path, events, ids, false, r.m_sAudioFolderPath);
      // The controls of every question are checked before the first CheckQuestion, so their
      // messages come first.
      for (const TiXmlElement* q = events->FirstChildElement("Question"); q; q = q->NextSiblingElement("Question"))
        CheckControls(path, q, ids, true, r.m_sAudioFolderPath);
      for (const TiXmlElement* q = events->FirstChildElement("Question"); q; q = q->NextSiblingElement("Question"))
        CheckQuestion(path, q);
    }
  }
}

void TitleCheck::CheckPageIds(const std::string& file, const TiXmlElement* spread) {
  // The player turns through pages 1 to the page count and finds each by its
  // id: a page listed twice hides the other, and a missing number shows the
  // page before it again without its words.
  std::map<int, int> lines;  // id, line
  // Counts every Page element, also those with a bad or repeated id, since this is the upper end
  // of the numbering.
  int count = 0;
  for (const TiXmlElement* page = spread->FirstChildElement("Page"); page; page = page->NextSiblingElement("Page")) {
    ++count;
    int id = 0;
    if (!TitleXml::WholeNumber(page->Attribute("Id"), id)) {
      Error(file, page->Row(),
            std::string("a page without a whole-number \"Id\" (") +
                (page->Attribute("Id") ? "\"" + std::string(page->Attribute("Id")) + "\"" : "none") + ")");
      continue;
    }
    // The first page with an id keeps its line; a later one is reported against it and not
    // entered, so the map holds each id once.
    const auto first = lines.find(id);
    if (first != lines.end()) {
      Error(file, page->Row(),
            "page " + std::to_string(id) + " is listed twice (first at line " + std::to_string(first->second) +
                "): one of them never shows");
      continue;
    }
    lines[id] = page->Row();
  }
  // With ids 1, 2 and 4 the count is 3, so 4 lies outside 1-3 and the message adds that page 3 is
  // lacking. A gap needs no test of its own: if a number up to the count is absent, some page must
  // have an id outside the range, a repeated one or an unreadable one, and each of these is
  // reported.
  for (const auto& page : lines)
    if (page.first < 1 || page.first > count) {
      std::string missing;
      for (int n = 1; n <= count; ++n)
        if (!lines.count(n)) missing += (missing.empty() ? "" : ", ") + std::to_string(n);
      Error(file, page.second,
            "page id " + std::to_string(page.first) + " is outside the spread's numbering 1-" + std::to_string(count) +
                (missing.empty() ? std::string() : ", which lacks page " + missing) +
                ": the pages are numbered from 1 without gaps");
    }
}

void TitleCheck::CheckPage(const std::string& file, int spread, const TiXmlElement* page) {
  // Done for pages of every type, before the type is looked at.
  for (const char* text : {"PromptText", "ChoiceText"}) CheckDrawable(file, page->Row(), text, page->Attribute(text));
  const char* typeText = page->Attribute("Type");
  int type = 0;
  if (typeText && (!TitleXml::WholeNumber(typeText, type) || !TitleXml::OneOf(type, kPageTypes))) {
    Error(file, page->Row(), std::string("page type \"") + typeText + "\" is none of 0-4");
    return;
  }
  // Type 1 is the page with branch choices, and all that follows concerns those. A page without a
  // Type counts as 0 and ends here.
  if (type != 1) return;
  // The lists' entries are separated by a comma and a space: without the
  // space the next entry loses its first character.
  for (const char* list : {"ChoiceText", "ChoicePicture", "ChoiceAudioFile", "ChoicePageId"}) {
    const char* value = page->Attribute(list);
    if (!value) continue;
    // "meant" is the list cut at each comma and trimmed, "read" is what the reader makes of it.
    // "Left,Right" is meant as Left and Right but reads as "Left" and "ight", so it is reported.
    std::vector<std::string> meant;
    std::stringstream parts(value);
    for (std::string part; std::getline(parts, part, ',');) meant.push_back(TitleXml::Trimmed(part));
    const std::vector<std::string> read = AsTheReaderSplits(value);
    // A page number the reader does not find counts as page 1.
    const bool pages = std::string(list) == "ChoicePageId";
    // For page ids the lengths may differ, as a lost entry falls back to page 1: "2,1" reads as
    // "2" alone and still leads where it should, while "2,3" loses the 3 and is reported.
    bool same = pages || meant.size() == read.size();
    for (std::size_t i = 0; same && i < meant.size(); ++i) {
      const std::string got = i < read.size() ? TitleXml::Trimmed(read[i]) : std::string();
      same = got == meant[i] || (pages && got.empty() && meant[i] == "1");
    }
    if (same) continue;
    std::string shown;
    for (const std::string& entry : read) shown += (shown.empty() ? "\"" : ", \"") + entry + "\"";
    Error(
        file, page->Row(),
        std::string(list) + " \"" + value + "\" reads as " + shown + ": separate its entries with a comma and a space");
  }
  // The branch box the player opens for as many ways as the page has
  // labels, its prompt and each label in their boxes.
  const std::vector<std::string> labels =
      AsTheReaderSplits(page->Attribute("ChoiceText") ? page->Attribute("ChoiceText") : "");
  // The labels are counted as the reader splits them, so a list that loses an entry is measured in
  // the box the player would really open. Any count but 3 or 4 takes the plain box.
  const std::string box = labels.size() == 4   ? "ISSpreadBranchSection_4"
                          : labels.size() == 3 ? "ISSpreadBranchSection_3"
                                               : "ISSpreadBranchSection";
  MeasureLater(file, page->Row(), "the prompt", box, "MessageText",
               page->Attribute("PromptText") ? page->Attribute("PromptText") : "");
  for (std::size_t i = 0; i < labels.size(); ++i)
    MeasureLater(file, page->Row(), "the choice label", box, "ClickableText" + std::to_string(i), labels[i]);
  const std::string sounds = "Data/" + mBook + "/Sounds/";
  if (const char* prompt = page->Attribute("PromptAudioFile")) CheckSound(sounds + prompt, file, page->Row());
  std::vector<std::string> parts;
  IStage::SplitStringByFilter(page->Attribute("ChoiceAudioFile") ? page->Attribute("ChoiceAudioFile") : "", parts,
                              ",|");
  for (std::string& sound : parts) {
    // An entry of blanks only gives npos here, which erases it whole, and the test below then
    // passes over it.
    sound.erase(0, sound.find_first_not_of(' '));
    if (!sound.empty()) CheckSound(sounds + sound, file, page->Row());
  }
  parts.clear();
  IStage::SplitStringByFilter(page->Attribute("ChoicePicture") ? page->Attribute("ChoicePicture") : "", parts, ",");
  for (std::string& picture : parts) {
    picture.erase(0, picture.find_first_not_of(' '));
    if (!picture.empty()) CheckPicture(picture, file, page->Row());
  }
  // Page ids pair with the spread ids by position, so both lists are walked with one index.
  const std::vector<std::string> pageIds =
      AsTheReaderSplits(page->Attribute("ChoicePageId") ? page->Attribute("ChoicePageId") : "");
  parts.clear();
  IStage::SplitStringByFilter(page->Attribute("ChoiceSpreadId") ? page->Attribute("ChoiceSpreadId") : "", parts, ",");
  std::map<std::pair<int, int>, std::size_t> ways;  // spread and page, the first choice to it
  for (const std::string& choice : parts) {
    int id = 0;
    // The position comes from the entry's address, which works because the loop takes entries by
    // reference and parts is not changed meanwhile. It counts refused choices too, so the pairing
    // with pageIds holds after a "continue".
    const std::size_t index = &choice - parts.data();
    if (!TitleXml::WholeNumber(choice.c_str(), id) || !mSpreadIds.count(id)) {
      Error(file, page->Row(), "the branch choice leads to spread " + choice + ", which the book does not list");
      continue;
    }
    // A page number the reader does not find counts as page 1.
    int target = 1;
    if (index < pageIds.size()) TitleXml::WholeNumber(TitleXml::Trimmed(pageIds[index]).c_str(), target);
    mChoices.push_back({file, page->Row(), id, target});
    // emplace leaves an existing entry alone, so way.first still holds the earliest choice to that
    // place. If the first two choices both lead to page 2 of spread 5, the second finds index 0
    // stored and the warning names choices 1 and 2.
    const auto way = ways.emplace(std::make_pair(id, target), index);
    if (!way.second)
      Warning(file, page->Row(),
              "choices " + std::to_string(way.first->second + 1) + " and " + std::to_string(index + 1) +
                  " both lead to page " + std::to_string(target) + " of spread " + std::to_string(id) +
                  ": whichever the reader picks, the same page opens");
    if (id == spread)
      Warning(file, page->Row(),
              "a branch choice leads into its own spread " + std::to_string(spread) +
                  ": once it is chosen the way on from spread " + std::to_string(spread) +
                  " leads back into it, and the spreads after it are not reached");
  }
}

void TitleCheck::CheckGlossaryWords(const std::string& file, const TiXmlElement* page) {
  // The story texts of the page by level and element name.
  std::map<std::pair<std::string, std::string>, std::string> stories;
  // All stories are gathered before any glossary word is looked at, so a glossary group may stand
  // before its story in the file. If two texts share level and source name, the later one counts.
  for (const TiXmlElement* events = page->FirstChildElement(); events; events = events->NextSiblingElement()) {
    const char* level = events->Attribute("Level");
    const TiXmlElement* texts = events->FirstChildElement("Texts");
    for (const TiXmlElement* t = texts ? texts->FirstChildElement("Text") : nullptr; t;
         t = t->NextSiblingElement("Text")) {
      const char* type = t->Attribute("Type");
      if ((!type || std::string(type) == "0") && t->Attribute("SourceName") && t->Attribute("Content"))
        stories[{level ? level : "", t->Attribute("SourceName")}] = t->Attribute("Content");
    }
  }
  const auto lower = [](std::string text) {
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
  };
  for (const TiXmlElement* events = page->FirstChildElement(); events; events = events->NextSiblingElement()) {
    if (std::string(events->Attribute("Type") ? events->Attribute("Type") : "") != "eET_ShowVDPage") continue;
    const char* level = events->Attribute("Level");
    const TiXmlElement* texts = events->FirstChildElement("Texts");
    for (const TiXmlElement* t = texts ? texts->FirstChildElement("Text") : nullptr; t;
         t = t->NextSiblingElement("Text")) {
      const char* sub = t->Attribute("SubId");
      const char* word = t->Attribute("Content");
      const char* source = t->Attribute("SourceName");
      int number = 0;
      // Only the part of SubId before its first comma is used: "3, 7" gives word 3. Entries that
      // lack an attribute or a number are passed over without a message.
      if (!sub || !word || !source ||
          !TitleXml::WholeNumber(TitleXml::Trimmed(std::string(sub).substr(0, std::string(sub).find(','))).c_str(),
                                 number))
        continue;
      // Levels are matched as written, with no Level as an empty string, so a glossary group finds
      // only stories whose Level has the same text.
      const auto story = stories.find({level ? level : "", source});
      if (story == stories.end()) continue;
      std::vector<IStage::StoryText::ActiveInfo> pieces;
      IStage::StoryText::Split(IStage::StoryText::MarkClosingQuotes(story->second), {}, nullptr, pieces);
      std::vector<std::string> words;
      // Separators are dropped, so SubId counts words alone, starting from 1.
      for (const auto& p : pieces)
        if (!p.m_nIsSeparator) words.push_back(p.m_sText);
      const std::string at = number >= 1 && number <= static_cast<int>(words.size())
                                 ? "\"" + words[number - 1] + "\""
                                 : "nothing (the text has " + std::to_string(words.size()) + " words)";
      // The range is tested first, which keeps words[number - 1] inside the list. Upper and lower
      // case do not matter: "Fox" matches "fox".
      if (number < 1 || number > static_cast<int>(words.size()) || lower(words[number - 1]) != lower(word)) {
        // If the words are The, red, fox and "fox" has SubId 2, the message says word 2 is "red"
        // and adds that it is word 3. Of several matches the last is named; with none the hint
        // stays empty.
        std::string place;
        for (std::size_t i = 0; i < words.size(); ++i)
          if (lower(words[i]) == lower(word)) place = ": it is word " + std::to_string(i + 1);
        Error(file, t->Row(),
              "the glossary word \"" + std::string(word) + "\" has SubId " + std::to_string(number) + ", but word " +
                  std::to_string(number) + " of " + source + " at level " + (level ? level : "") + " is " + at + place);
      }
    }
  }
}
