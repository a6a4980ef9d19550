#include "TitleCheck.h"

#include <tinyxml.h>

#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "IStage/Data/ISSpreadData.h"
#include "IStage/StoryText/ISStoryText.h"
#include "TitlePath.h"
#include "TitleXml.h"

namespace {

// The values the spread reader gives a meaning to.
const int kTriggerTypes[] = {0, 1, 2};
const int kControlTypes[] = {0, 1, 2, 3, 4, 5, 6};

// The characters of a text the fonts cannot draw, by their place in the
// text: the fonts hold glyphs for codes 31 to 128 only. "" when all draw.
std::string Undrawable(const std::string& text) {
  std::string found;
  std::size_t place = 0;
  for (std::size_t i = 0; i < text.size(); ++place) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (lead >= 0xF0)
      length = 4;
    else if (lead >= 0xE0)
      length = 3;
    else if (lead >= 0xC0)
      length = 2;
    length = std::min(length, text.size() - i);
    // 0x1F is the closing quote the splitter marks; a tab or line break lays out, it is not drawn.
    const bool drawn = length == 1 && (lead >= 31 || lead == '\n' || lead == '\t' || lead == '\r');
    if (!drawn) {
      found += (found.empty() ? "" : ", ") +
               ("\"" + text.substr(i, length) + "\" at character " + std::to_string(place + 1));
    }
    i += length;
  }
  return found;
}

}  // namespace

// ---- the groups of a page: its animations, sounds and texts ----

void TitleCheck::CheckDrawable(const std::string& file, int line, const char* what, const char* text) {
  if (!text) return;
  const std::string undrawn = Undrawable(text);
  if (!undrawn.empty())
    Error(file, line,
          std::string(what) + " \"" + text +
              "\" holds what the title's fonts cannot draw (they hold codes "
              "31 to 128): " +
              undrawn + " will not show");
}

void TitleCheck::CheckControls(const std::string& file, const TiXmlElement* group, const std::set<std::string>& ids,
                               bool inQuestion, const std::string& audioFolder) {
  // The reader takes a group's lists by their place, whatever their names:
  // animations, sounds, texts, reward pages, glossary boxes, then in a
  // question one unused list and the containers.
  static const char* const kLists[] = {"Animation", "Audio", "Text", "RewardPage", "VDPage", "", "Container"};
  // The group's narration (its sound of sub-type 0; in a question the
  // question's own, of sub-type 5), whose length the story text's word
  // times light the words within.
  std::string narration;
  const std::string said = inQuestion ? "5" : "0";
  if (const TiXmlElement* audios = group->FirstChildElement("Audios"))
    for (const TiXmlElement* a = audios->FirstChildElement("Audio"); a && narration.empty();
         a = a->NextSiblingElement("Audio"))
      if (a->Attribute("FilePath") && std::string(a->Attribute("Type") ? a->Attribute("Type") : "0") == said)
        TitlePath::Resolve(TitleXml::Slashed(audioFolder + a->Attribute("FilePath")), narration);
  int place = 0;
  for (const TiXmlElement* list = group->FirstChildElement(); list; list = list->NextSiblingElement(), ++place) {
    for (const TiXmlElement* c = list->FirstChildElement(); c; c = c->NextSiblingElement()) {
      const std::string kind = c->Value();
      const bool read = place < (inQuestion ? 7 : 5) && kind == kLists[place];
      if (!read && (kind == "Animation" || kind == "Audio" || kind == "Text" || kind == "VDPage" ||
                    kind == "RewardPage" || kind == "Container")) {
        Error(file, list->Row(),
              "this " + kind + " is never read: the list " + std::to_string(place + 1) + " of a group holds " +
                  (place < 7 && *kLists[place] ? kLists[place] : "nothing") +
                  "s (the lists are Animations, Audios, Texts, RewardPages, VDPages, in that order, "
                  "each written even when empty)");
        continue;
      }
      if (kind != "Animation" && kind != "Audio" && kind != "Text" && kind != "VDPage" && kind != "RewardPage" &&
          kind != "Container")
        continue;
      int value = 0;
      const char* trigger = c->Attribute("TriggerType");
      if (trigger && (!TitleXml::WholeNumber(trigger, value) || !TitleXml::OneOf(value, kTriggerTypes)))
        Error(file, c->Row(),
              std::string("TriggerType \"") + trigger +
                  "\" is none of 0 (at once), 1 (on a press), "
                  "2 (after its PreTrigger)");
      const char* control = c->Attribute("ControlType");
      if (control && (!TitleXml::WholeNumber(control, value) || !TitleXml::OneOf(value, kControlTypes)))
        Error(file, c->Row(), std::string("ControlType \"") + control + "\" is none of 0-6");
      int sub = 0;
      const char* subText = c->Attribute("Type");
      if (subText && !TitleXml::WholeNumber(subText, sub))
        Error(file, c->Row(), std::string("Type \"") + subText + "\" is not a number");
      if (kind == "Audio") {
        if (const char* sound = c->Attribute("FilePath")) CheckSound(audioFolder + sound, file, c->Row());
      }
      if (kind == "Text") CheckDrawable(file, c->Row(), "Content", c->Attribute("Content"));
      if (kind == "Text" && sub == 0) {
        const char* content = c->Attribute("Content");
        const char* times = c->Attribute("TimeParam");
        if (content && TitleXml::Trimmed(content).empty())
          Error(file, c->Row(), "the story text is empty: the page shows no words");
        if (times) CheckWordTimes(file, c->Row(), times);
        if (times && !narration.empty()) CheckTimesWithin(file, c->Row(), times, narration);
        if (content && times) {
          std::vector<IStage::StoryText::ActiveInfo> pieces;
          IStage::StoryText::Split(IStage::StoryText::MarkClosingQuotes(content), {}, nullptr, pieces);
          const auto words = std::count_if(pieces.begin(), pieces.end(),
                                           [](const IStage::StoryText::ActiveInfo& p) { return !p.m_nIsSeparator; });
          std::vector<std::int32_t> list;
          IStage::StoryText::ParseTimeList(times, list);
          if (static_cast<long>(list.size()) != words)
            Error(file, c->Row(),
                  std::to_string(list.size()) + " TimeParam value" + (list.size() == 1 ? "" : "s") + " for " +
                      std::to_string(words) + " words: each word needs the time its narration reaches it");
        }
      }
      // Names looked up in the page's scene: the story animations and the
      // story texts. The answers of a question and the glossary pictures
      // name looks of the boxes, not elements.
      const char* source = c->Attribute("SourceName");
      const bool looked = !inQuestion && source && *source &&
                          ((kind == "Animation" && sub != 4 && sub != 5) || (kind == "Text" && sub == 0));
      if (looked && !ids.empty()) {
        std::string name = TitleXml::Slashed(source);
        name = name.substr(name.rfind('/') + 1);
        if (!ids.count(name))
          Error(file, c->Row(), std::string("SourceName \"") + source + "\" names no element of the page's scene");
        else if (kind == "Text" && c->Attribute("Content") && !mPageScene.empty())
          mMeasured.push_back(
              {file, c->Row(), "the story text", "", name, c->Attribute("Content"), mPageScene, mPageSkin});
      }
    }
  }
}

void TitleCheck::CheckPageSpeaks(const std::string& file, const TiXmlElement* page) {
  const auto attribute = [](const TiXmlElement* e, const char* name) {
    return std::string(e->Attribute(name) ? e->Attribute(name) : "");
  };
  // A list's sounds of sub-type `type` that name a file.
  const auto says = [&](const TiXmlElement* holder, const char* type) {
    const TiXmlElement* audios = holder->FirstChildElement("Audios");
    for (const TiXmlElement* a = audios ? audios->FirstChildElement("Audio") : nullptr; a;
         a = a->NextSiblingElement("Audio"))
      if (!attribute(a, "FilePath").empty() && (attribute(a, "Type").empty() ? "0" : attribute(a, "Type")) == type)
        return true;
    return false;
  };
  // The levels whose story groups hold a narration (0: every level).
  std::set<std::string> narrated;
  for (const TiXmlElement* g = page->FirstChildElement("Events"); g; g = g->NextSiblingElement("Events"))
    if (attribute(g, "Type") == "eET_Story" && says(g, "0")) narrated.insert(attribute(g, "Level"));
  // texts HOLDER: the story texts of one group or question.
  const auto check = [&](const TiXmlElement* holder, bool spoken) {
    const TiXmlElement* texts = holder->FirstChildElement("Texts");
    for (const TiXmlElement* t = texts ? texts->FirstChildElement("Text") : nullptr; t;
         t = t->NextSiblingElement("Text")) {
      const std::string type = attribute(t, "Type").empty() ? "0" : attribute(t, "Type");
      const std::string content = TitleXml::Trimmed(attribute(t, "Content").c_str());
      if (type != "0" || content.empty()) continue;
      if (attribute(t, "TimeParam").empty())
        Error(file, t->Row(),
              "the story text \"" + content +
                  "\" has no word times (TimeParam): its words are never lit as they are said");
      if (!spoken)
        Error(file, t->Row(),
              "no sound says the story text \"" + content +
                  "\" (a narration, Audio of Type 0, on its page at its level; in a question its sound of Type 5): "
                  "the page is silent");
    }
  };
  for (const TiXmlElement* g = page->FirstChildElement("Events"); g; g = g->NextSiblingElement("Events")) {
    const std::string type = attribute(g, "Type");
    if (type == "eET_Story") check(g, narrated.count("0") || narrated.count(attribute(g, "Level")));
    if (type != "eET_Activity") continue;
    for (const TiXmlElement* q = g->FirstChildElement("Question"); q; q = q->NextSiblingElement("Question"))
      if (attribute(q, "Type").empty() || attribute(q, "Type") == "0") check(q, says(q, "5"));
  }
}

void TitleCheck::CheckWordTimes(const std::string& file, int line, const char* times) {
  std::vector<std::string> tokens;
  IStage::SplitStringByFilter(times, tokens, " ,\"");
  double last = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const double value = std::atof(tokens[i].c_str());
    const std::string word = "the time of word " + std::to_string(i + 1) + ", " + tokens[i] + ",";
    if (value < 0) {
      Warning(file, line, word + " is negative: the player takes it as 0, the start of the narration");
    } else if (value < last) {
      Error(file, line, word + " comes before the word before it: the highlight skips the words between");
    }
    last = std::max(last, value);
  }
}

void TitleCheck::CheckTimesWithin(const std::string& file, int line, const char* times, const std::string& narration) {
  SF_INFO info{};
  SNDFILE* sound = sf_open(narration.c_str(), SFM_READ, &info);
  if (!sound) return;  // the sound's own check tells why
  sf_close(sound);
  if (info.samplerate <= 0) return;
  const double length = static_cast<double>(info.frames) / info.samplerate;
  std::vector<std::int32_t> list;
  IStage::StoryText::ParseTimeList(times, list);
  const std::int32_t last = list.empty() ? 0 : *std::max_element(list.begin(), list.end());
  // A word reached as the narration ends is lit with its last sound; the
  // times are written to the millisecond and the sound ends within a frame.
  const double kSlack = 0.1;
  if (last / 1000.0 <= length + kSlack) return;
  char said[128];
  std::snprintf(said, sizeof said, "the word times run to %.2f s, past the end of the narration %s (%.2f s)",
                last / 1000.0, narration.c_str(), length);
  Error(file, line, std::string(said) + ": the words timed after it are never lit");
}

void TitleCheck::CheckQuestion(const std::string& file, const TiXmlElement* question) {
  int type = 0;
  if (question->Attribute("Type") && (!TitleXml::WholeNumber(question->Attribute("Type"), type) || type != 0)) return;
  const std::string id = question->Attribute("Id") ? question->Attribute("Id") : "";
  const auto attribute = [](const TiXmlElement* e, const char* name) {
    return std::string(e->Attribute(name) ? e->Attribute(name) : "");
  };
  // The right answer is an answer of sub-type 6, an animation or a text. The
  // question asks in a yes/no box, whose buttons press the answer animations
  // named after them: a right answer named otherwise, or not pressed, is
  // never given.
  const TiXmlElement* unpressed = nullptr;
  for (const char* list : {"Animations", "Texts"})
    if (const TiXmlElement* answers = question->FirstChildElement(list))
      for (const TiXmlElement* a = answers->FirstChildElement(); a; a = a->NextSiblingElement()) {
        if (attribute(a, "Type") != "6") continue;
        const std::string source = attribute(a, "SourceName");
        if (std::string(a->Value()) != "Animation" ||
            (attribute(a, "TriggerType") == "1" && (source == "Yes" || source == "No")))
          return;
        if (!unpressed) unpressed = a;
      }
  if (unpressed) {
    const std::string trigger = attribute(unpressed, "TriggerType");
    Error(file, unpressed->Row(),
          "the right answer of question " + id +
              (trigger != "1" ? " has TriggerType \"" + trigger + "\", not 1: no press gives it"
                              : " is pressed on \"" + attribute(unpressed, "SourceName") +
                                    "\", which is no button of its yes/no box (\"Yes\" or \"No\")") +
              ", so the question is asked for ever and its level and badges never come");
    return;
  }
  Error(file, question->Row(),
        "question " + id +
            " has no right answer (an Animation or Text of Type 6): no answer can satisfy it, so it is asked for "
            "ever and its level and badges never come");
}
