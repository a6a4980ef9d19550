/*
 * Runs the reader's pop-up menu: tabs for read mode, level, contents, games and recording.
 * DispatchMessage feeds each event to its handler. A press records the control in m_sChosenItem
 * and gives sound or opens a tab; the release starts the item's voice and closes the menu; only
 * when the leaving transition ends does CarryOut act on the choice. Levels, modes and recording
 * finish through the shared actionInfo queue, which also waits for the voice, while games and
 * spreads are opened directly. So m_sChosenItem has to survive from the release to the
 * transition's end.
 */
#include "HUD/StoryloomHUD.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Base/ScreenSize.h"
#include "Base/StringHelpers.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "ConfigSystem/ConfigFile.h"
#include "HUD/ContentsGrid.h"
#include "HUD/HUDActionInfo.h"
#include "HUD/StoryloomHUD_Mini.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Elements/ISElementSupport.h"
#include "IStage/ISSnd.h"
#include "StoryloomConfig/StoryloomConfig.h"
#include "TitleFile.h"
#include "UserArchive/ArchiveTutorial.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiButton.h"
#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiGroup.h"
#include "Xui/Class/XuiRadioButton.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiTimer.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"

#define HUD_TRACE(...) trace(__FILE__, __LINE__, false, false, false, __VA_ARGS__)

// Both counters are static and so outlive a single menu; the leaving transition sets them back to
// zero so that the next opening counts from the start.
int StoryloomHUD::s_nCloseCounterMs = 0;
int StoryloomHUD::s_nTabCounterMs = 0;

namespace {

IStage::ISClassRegistration const kClass(StoryloomHUD::BuiltInClass("StoryloomHUD", "XuiScene"));
// The menu's tutorials, item voices and sounds play from the book's package.
constexpr int kPackage = 0;
constexpr std::uint32_t kKeyClose = 4;
// Numbers of a configuration map stay exact as floats.
constexpr long long kMaxMapNumber = 1 << 24;

constexpr char kCloseArrow[] = "Down_Arrowhead";
constexpr char kBackground[] = "BackGroundButton";
constexpr char kPreviewGroup[] = "PreviewGroup";
constexpr char kPreviewButton[] = "PreviewButton";
constexpr char kMiniGameButton[] = "MiniGameButton";
// The contents' page arrows: a book of more spreads than a row holds shows
// its page buttons in pages between them.
constexpr char kContentsBack[] = "ContentsBack";
constexpr char kContentsForward[] = "ContentsForward";
constexpr char kRecordSwitch[] = "UserRecordSwither";
constexpr char kRecordSwitchAnim[] = "My record/UserRecordSwitherAnim";
constexpr char kStartRecording[] = "Start recording";

constexpr char kCueOpen[] = "UI_HUD_Icon_OpenSFX_OpenSFX";
constexpr char kCueClose[] = "UI_HUD_Icon_CloseSFX_CloseSFX";

// A tab: its tutorial flag and cue, its sound afterwards and its opening
// range on the menu timeline.
struct Tab {
  char const* id;
  ETutorialType flag;
  char const* tutorial;
  char const* sound;
  char const* openStart;
  char const* openEnd;
};

// The id is both the control's id and the key OpenTab compares, so a renamed tab has to change
// here, in OpenTab's branches and in the skin.
Tab const kTabs[] = {
    {"ReadingMode", eTutorial_ReadingMode, "All_All_All_Tutorial_ReadingMode", "UI_HUD_Icon_ReadingMode_ReadingMode",
     "Pop_up_2_up", "End_Pop_up_2_up"},
    {"ReadingLevel", eTutorial_ReadingLevel, "All_All_All_Tutorial_ReadingLevel",
     "UI_HUD_Icon_ReadingLevel_ReadingLevel", "Pop_up_1_up", "End_Pop_up_1_up"},
    {"TableofContents", eTutorial_StoryMap, "All_All_All_Tutorial_StoryMap", "UI_HUD_Icon_StoryMap_StoryMap",
     "pop_up_preview_begin", "pop_up_preview_end"},
    {"MiniGames", eTutorial_Game, "All_All_All_Tutorial_Game", "UI_HUD_Icon_Game_Game", "MiniGame_Pop_Up",
     "MiniGame_pop_down"},
    {"MyRecord", eTutorial_Microphone, "All_All_All_Tutorial_Microphone", "UI_HUD_Icon_Microphone_Microphone",
     "Pop_up_5_up", "End_Pop_up_5_up"},
};

Tab const* TabOf(std::string const& id) {
  for (Tab const& tab : kTabs)
    if (id == tab.id) return &tab;
  return nullptr;
}

// An item of the read-mode group: the mode, its voice and its action.
struct ModeItem {
  char const* id;
  int mode;
  char const* tutorial;
  char const* sound;
  ETutorialType flag;
  unsigned action;
};

// The rows must stay in mode order, since GetAnimationString uses the mode as an index into this
// table: mode 1 has to be "Read with me".
ModeItem const kModeItems[] = {
    {"Read to me", 0, "All_All_All_Tutorial_ReadToMe", "UI_HUD_Icon_ReadingToMe_ReadToMe", eTutorial_ReadToMe,
     HUDActionInfo::HAT_READ_TO_ME},
    {"Read with me", 1, "All_All_All_Tutorial_ReadWithMe", "UI_HUD_Icon_ReadWithME_ReadWithME", eTutorial_ReadWithMe,
     HUDActionInfo::HAT_READ_WITH_ME},
    {"Read on my own", 2, "All_All_All_Tutorial_ReadOnMyOwn", "UI_HUD_Icon_ReadingOnMyOwn_ReadOnMyOwn",
     eTutorial_ReadOnMyOwn, HUDActionInfo::HAT_READ_ON_MY_OWN},
};

ModeItem const* ModeItemOf(std::string const& id) {
  for (ModeItem const& item : kModeItems)
    if (id == item.id) return &item;
  return nullptr;
}

// "ReadingLevel_1" .. "ReadingLevel_3": the level, else 0.
int LevelItemOf(std::string const& id) {
  static char const* const names[] = {"ReadingLevel_1", "ReadingLevel_2", "ReadingLevel_3"};
  for (int level = 1; level <= 3; ++level)
    if (id == names[level - 1]) return level;
  return 0;
}

// The page items and their ranges: selected start and end, big start and end.
struct PageItem {
  char const* id;
  char const* ranges[4];
};

PageItem const kPageItems[] = {
    {"Title page", {"Title page_small", "End_Title page_small", "Title page_big", "End_Title page_big"}},
    {"Story page", {"Story page_small", "End_Story page_small", "Story page_big", "End_Story page_big"}},
    {"Glossary page", {"Glossary page_small", "End Glossary page_small", "Glossary page_big", "End Glossary page_big"}},
    {"Reword page", {"Reword page_small", "End_Reword page_small", "Reword page_big", "End_Reword page_big"}},
};

PageItem const* PageItemOf(std::string const& id) {
  for (PageItem const& item : kPageItems)
    if (id == item.id) return &item;
  return nullptr;
}

std::string IdOf(_XUIOBJ* source) {
  char const* name = nullptr;
  if (!source || XuiElementGetId(source, &name) < 0 || !name) return std::string();
  return name;
}

// The number after `prefix` in a control id ("PreviewButton12" -> 12); 0
// when the id does not start with it or holds no sensible number.
int NumberAfter(std::string const& id, char const* prefix) {
  // At most six digits are accepted, so the value stays below 1000000 and cannot overflow. Callers
  // treat 0 as no match, which means that numbered controls have to count from 1.
  std::size_t const length = std::strlen(prefix);
  if (id.compare(0, length, prefix) != 0 || id.size() == length || id.size() > length + 6) return 0;
  int value = 0;
  for (std::size_t i = length; i < id.size(); ++i) {
    if (id[i] < '0' || id[i] > '9') return 0;
    value = value * 10 + (id[i] - '0');
  }
  return value;
}

// One menu cue sounds at a time: a press, the close and a game's start come
// within a few frames of each other, and the same tone started again in phase
// with itself doubles its level.
void PlayCue(char const* cue) {
  ISSnd_StopSequence(0, 0, kPackage);
  ISSnd_PlaySequence(cue, 0, -1, kPackage, 0, nullptr, 0);
}

ArchiveTutorial* Tutorials() { return GetTitleArchiver()->data_of<ArchiveTutorial>(); }

// The value starts as the fallback and the lookup's result is not tested, so the fallback stands
// whenever the lookup leaves the string untouched.
std::string BookString(char const* key, char const* fallback) {
  std::string value = fallback;
  StoryloomConfig::GetBookParam<std::string>(value, key, ISCore_GetBookName());
  return value;
}

// One "%s" followed by one "%d" and no other conversion ("%%" is text); the
// number may carry a zero or minus flag and a width of up to two digits.
bool IsPreviewFormat(std::string const& format) {
  // `seen` counts the conversions met so far. In "%s/p%02d.png" the %s makes it 1, then the 0 is
  // skipped as a flag, the 2 is read as the width and the d makes it 2. A second %s, a %d that
  // comes first, anything after the %d or a lone percent at the end is refused.
  int seen = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (++i >= format.size()) return false;
    if (format[i] == '%') continue;
    if (seen == 0 && format[i] == 's') {
      seen = 1;
      continue;
    }
    if (seen != 1) return false;
    while (i < format.size() && (format[i] == '0' || format[i] == '-')) ++i;
    // The digit loop may take three digits, one more than allowed, so that the test after it can
    // tell "%123d" from a valid width and refuse it.
    std::size_t const width = i;
    while (i < format.size() && i - width < 3 && std::isdigit(static_cast<unsigned char>(format[i]))) ++i;
    if (i - width > 2) return false;
    if (i >= format.size() || format[i] != 'd') return false;
    seen = 2;
  }
  return seen == 2;
}

// The message carries only the pointer, so `path` must stay valid until the send returns.
void SetImage(_XUIOBJ* control, char const* path) {
  XUIMessage message;
  XUIMessageSourceImage image{};
  XuiMessage(&message, XM_SET_SOURCE_DATA_IMAGE);
  _XuiMessageExtra(&message, &image, sizeof(image));
  image.szPath = path;
  XuiSendMessage(XuiGetOuter(control), &message);
}

// A null control is ignored, so callers can pass the result of a lookup without testing it.
void Show(_XUIOBJ* control, int show) {
  if (control) XuiElementSetShow(XuiGetOuter(control), show);
}

// A page the title lacks is no item of the menu, from its opening: its
// button would do nothing.
void ShowOnlyPagesTheTitleHas(_XUIOBJ* menu) {
  Show(Xui::XuiFindChildAll(menu, "Reword page", nullptr), ISCore_GetRewardSpreadId() != IStage::kISNoSpread);
  Show(Xui::XuiFindChildAll(menu, "Glossary page", nullptr), ISCore_GetGlossarySpreadId() != IStage::kISNoSpread);
}

}  // namespace

StoryloomHUD* StoryloomHUDOnHUDLayer() {
  _XUIOBJ* scene = ISCore_CurrentScene(IStage::eLayer_HUD);
  return scene ? StoryloomHUD::FromHandle(scene) : nullptr;
}

std::int32_t StoryloomHUD::OnCreate() {
  m_nChosenMiniGame = 0;
  m_nTargetSpread = 0;
  return XUI_S_OK;
}

// Modes count from 0 and levels from 1. With an index or group out of range `name` keeps what it
// held, so a caller that reuses a string clears it first, as OnInit does. Level 2 gives "Reading
// level\ReadingLevel_2".
void StoryloomHUD::GetControlName(int index, int group, std::string& name) {
  static char const* const modes[] = {"Read to me", "Read with me", "Read on my own"};
  static char const* const levels[] = {"ReadingLevel_1", "ReadingLevel_2", "ReadingLevel_3"};
  if (group == eGroup_Mode && index >= 0 && index <= 2)
    name = std::string("Reading mode\\") + modes[index];
  else if (group == eGroup_Level && index >= 1 && index <= 3)
    name = std::string("Reading level\\") + levels[index - 1];
}

// Level 2 gives "ReadingLevel_2_big" and "End_ReadingLevel_2_big", the same names that
// OnNotifyPressRelease builds. They have to agree, because PlayAnimate compares them to spot a
// second press on the marked item. Out of range, both strings stay as they were.
void StoryloomHUD::GetAnimationString(int index, int group, std::string& start, std::string& end) {
  std::string item;
  if (group == eGroup_Mode && index >= 0 && index <= 2)
    item = kModeItems[index].id;
  else if (group == eGroup_Level && index >= 1 && index <= 3)
    item = "ReadingLevel_" + std::to_string(index);
  else
    return;
  start = item + "_big";
  end = "End_" + item + "_big";
}

// Reads pairs such as "<3,7><4,9>" in one pass and appends them to `pairs` without clearing it.
// Text between pairs and spaces inside them are skipped. A pair that lacks a number or its closing
// bracket, or that holds a number above kMaxMapNumber, is dropped without ending the parse. Null
// text adds nothing.
void StoryloomHUD::MakeTocMap(char const* text, std::vector<TocPair>& pairs) {
  if (!text) return;
  long long numbers[2] = {0, 0};
  bool digits[2] = {false, false};
  int part = 0;
  bool open = false;
  bool tooLarge = false;
  for (char const* p = text; *p; ++p) {
    char const c = *p;
    if (c >= '0' && c <= '9') {
      // Digits outside a pair are ignored with the rest of the stray text.
      if (!open) continue;
      digits[part] = true;
      // Growth stops once the number has passed the limit, so however many digits follow, the long
      // long cannot overflow; tooLarge then rejects the pair.
      if (numbers[part] <= kMaxMapNumber) numbers[part] = numbers[part] * 10 + (c - '0');
      if (numbers[part] > kMaxMapNumber) tooLarge = true;
    } else if (c == '<') {
      open = true;
      part = 0;
      numbers[0] = numbers[1] = 0;
      digits[0] = digits[1] = false;
      tooLarge = false;
    } else if (c == ',' && open && part == 0) {
      part = 1;
    } else if (c == '>' && open) {
      if (part == 1 && digits[0] && digits[1] && !tooLarge)
        pairs.emplace_back(static_cast<float>(numbers[0]), static_cast<float>(numbers[1]));
      open = false;
    }
  }
}

// The loop goes on after a match and tests the new value against the pairs that follow, so the
// order of the pairs matters: <1,2><2,5> takes 1 to 2 and then to 5, while <2,5><1,2> takes it to
// 2. A value that no pair names comes back unchanged.
int StoryloomHUD::MapThrough(std::vector<TocPair> const& pairs, int value) {
  for (TocPair const& pair : pairs)
    if (pair.first == static_cast<float>(value)) value = static_cast<int>(pair.second);
  return value;
}

// Fills the title's format for `key` with the book name and `n` and sets the result as the
// button's picture. Returns 1 only when the image was sent; a missing button or key, a refused
// format or path and a file not admitted all return 0 and leave the button's picture alone.
int StoryloomHUD::setPreviewImage(_XUIOBJ* container, char const* childId, char const* key, int n) {
  _XUIOBJ* button = Xui::XuiFindChildAll(container, childId, Xui::XuiButton::s_hClass);
  if (!button) return 0;
  std::string format;
  if (!StoryloomConfig::GetParam<std::string>(format, key)) return 0;
  tTransPath(&format[0]);
  // The title's text becomes a printf format only in the one shape it is for.
  if (!IsPreviewFormat(format)) {
    HUD_TRACE("[StoryloomHUD] refused image format %s: \"%s\"\n", key, format.c_str());
    return 0;
  }
  char const* book = ISCore_GetBookName();
  // The first call only measures and the second writes. The buffer gets one extra byte for the
  // terminator, which the resize afterwards cuts off again.
  int const size = std::snprintf(nullptr, 0, format.c_str(), book ? book : "", n);
  if (size < 0) return 0;
  std::string path(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(&path[0], path.size(), format.c_str(), book ? book : "", n);
  path.resize(static_cast<std::size_t>(size));
  // Tested on the finished path and not on the format, because the book name put into it is part
  // of the path too.
  if (!StoryloomConfig::IsTitleDataPath(path)) {
    HUD_TRACE("[StoryloomHUD] refused image path %s\n", path.c_str());
    return 0;
  }
  TitleFile::Referrer from(gConfigFile.fileName());
  if (!TitleFile::Admit(path)) return 0;
  SetImage(button, path.c_str());
  return 1;
}

// Returns 0 only when a frame name is null or not on the timeline. An element without a timeline
// has nothing to play and counts as success.
int StoryloomHUD::GotoAndPlayTimeLineNameFrame(_XUIOBJ* element, char const* from, char const* to, int flag) {
  XUITimeline* timeline = nullptr;
  if (XuiElementGetTimeline(element, &timeline) < 0 || !timeline) return 1;
  XUINamedFrame const* start = from ? XUITimeline_FindNamedFrame(timeline, from) : nullptr;
  XUINamedFrame const* end = to ? XUITimeline_FindNamedFrame(timeline, to) : nullptr;
  if (!start || !end) return 0;
  std::int32_t const first = static_cast<std::int32_t>(start->mTime);
  // The start frame is passed twice, as the place to jump to and as the start of the range, so
  // playback begins there wherever the timeline stood.
  XuiElementPlayTimeline(element, first, first, static_cast<std::int32_t>(end->mTime), 0, flag);
  return 1;
}

int StoryloomHUD::GotoAndPlayControllNameFrame(_XUIOBJ* control, char const* from, char const* to) {
  if (!control) return 0;
  return XuiControlPlayVisualRangeEx(control, from, nullptr, to, 0) >= 0 ? 1 : 0;
}

// A first selection, or one that differs from the remembered range, is only remembered. A repeat
// plays the small range on the control and the closing range on the menu. Say "ReadingLevel_2_big"
// is remembered and level 2 is released again: the small range plays and replaces the remembered
// name, so a third release is taken as new and stores the big one once more.
void StoryloomHUD::PlayAnimate(int group, _XUIOBJ* control, char const* selStart, char const* selEnd,
                               char const* bigStart, char const* bigEnd, char const* timelineStart,
                               char const* timelineEnd) {
  // The group indexes m_sSelect below, so an unknown one has to stop here.
  if (group < 0 || group >= eGroup_Count) return;
  std::string* remembered = m_sSelect[group];
  if (m_bFirstSelection || remembered[0] != bigStart) {
    remembered[0] = bigStart;
    remembered[1] = bigEnd;
  } else {
    GotoAndPlayControllNameFrame(control, selStart, selEnd);
    GotoAndPlayTimeLineNameFrame(m_hObj, timelineStart, timelineEnd, 0);
    remembered[0] = selStart;
    remembered[1] = selEnd;
    remembered[2] = timelineStart;
    remembered[3] = timelineEnd;
  }
  m_bFirstSelection = 0;
}

// The level doubles as the action id, which works because HAT_LEVEL_1 to HAT_LEVEL_3 are 1 to 3.
// Level 3 of a type 0 book takes the fourth cue, so the table needs one entry more than there are
// levels.
void StoryloomHUD::PlayLevalSound(int level) {
  static char const* const cues[] = {
      "UI_HUD_Icon_ReadingLevel1_ReadingLevel1", "UI_HUD_Icon_ReadingLevel2_ReadingLevel2",
      "UI_HUD_Icon_ReadingLevel3_ReadingLevel3", "UI_HUD_Icon_ReadingLevel4_ReadingLevel4"};
  if (level < 1 || level > 3) return;
  // Books of level type 0 count their levels from 2.
  int const sound = BookString("levelType", "0") == "0" ? level + 1 : level;
  actionInfo.playSequence(cues[sound - 1], static_cast<unsigned>(level), kPackage);
}

// Direction 0 is forward and 1 is backward. From cover 2, forward plays "Coverflow_1" to
// "EndCoverflow_1". The range test guards the table index; m_nCoverIndex itself does not move here
// but in OnTimelineEnd.
void StoryloomHUD::PlayCoverFlow(int direction) {
  static char const* const forward[] = {"Coverflow_2", "Coverflow_1", "Coverflow_3"};
  static char const* const backward[] = {"Coverflow_5", "Coverflow_6", "Coverflow_4"};
  if (m_nCoverIndex < 1 || m_nCoverIndex > 3 || direction < 0 || direction > 1) return;
  std::string const frame = (direction == 0 ? forward : backward)[m_nCoverIndex - 1];
  GotoAndPlayTimeLineNameFrame(m_hObj, frame.c_str(), ("End" + frame).c_str(), 0);
}

// Acts only when the last choice was "next", "prev" or "Title page"; the end of any other
// animation changes nothing. It plays the range for the current cover first and then moves the
// index, so the index must not be changed before the lookup.
std::int32_t StoryloomHUD::OnTimelineEnd() {
  static char const* const next[] = {"Coverflow_2_2", "Coverflow_1_2", "Coverflow_3_2"};
  static char const* const prev[] = {"Coverflow_5_2", "Coverflow_6_2", "Coverflow_4_2"};
  bool const forward = m_sChosenItem == "next";
  if (!forward && m_sChosenItem != "prev" && m_sChosenItem != "Title page") return XUI_S_OK;
  if (m_nCoverIndex >= 1 && m_nCoverIndex <= 3) {
    std::string const frame = (forward ? next : prev)[m_nCoverIndex - 1];
    GotoAndPlayTimeLineNameFrame(m_hObj, frame.c_str(), ("End" + frame).c_str(), 0);
  }
  if (forward) {
    // The index goes round from 1 to 3: forward from 1 reaches 0 and becomes 3, and backward from
    // 3 reaches 4 and becomes 1.
    if (--m_nCoverIndex <= 0) m_nCoverIndex = 3;
  } else if (++m_nCoverIndex >= 4) {
    m_nCoverIndex = 1;
  }
  return XUI_S_OK;
}

// Prepares the menu in a fixed order: sounds are stopped before the opening cue so that the stop
// does not cut it off, then the skin is loaded, its prefix set on the scene, and the buttons
// looked up. A book without a skin, or with one that does not load, fails the init there, before
// any button is stored.
std::int32_t StoryloomHUD::OnInit() {
  ISSnd_StopAllSequencer();
  PlayCue(kCueOpen);
  m_bFirstSelection = 1;
  std::string const prefix = Xui::XuiGenAutoVisualPrefix();
  std::string skin;
  StoryloomConfig::GetBookParam<std::string>(skin, "HUDSkin_2", ISCore_GetBookName());
  if (!skin.empty()) tTransPath(&skin[0]);
  TitleFile::Referrer from(gConfigFile.fileName());
  if (skin.empty() || XuiLoadVisualFromText(skin.c_str(), prefix.c_str()) < 0) {
    HUD_TRACE("[StoryloomHUD] OnInit XuiLoadVisualFromText failed: %s", skin.c_str());
    return XUI_E_FAIL;
  }
  // Stored only after a successful load, as OnDestroy takes an empty path to mean that there are
  // no visuals to free.
  m_sSkinPath = skin;
  XUIMessage set;
  XUIMessageGetSetVisualPrefix payload;
  XuiMessageVisualPrefix(&set, &payload, XM_SET_VISUAL_PREFIX, prefix.c_str());
  XuiSendMessage(XuiGetOuter(m_hObj), &set);

  m_hCloseArrow = Xui::XuiFindChildAll(m_hObj, kCloseArrow, Xui::XuiButton::s_hClass);
  // The array follows this order and not the mode numbers: m_hReadModeButtons[1] is mode 2, "Read
  // on my own", and [2] is mode 1.
  static int const modes[3] = {0, 2, 1};
  for (int i = 0; i < 3; ++i) {
    std::string name;
    GetControlName(modes[i], eGroup_Mode, name);
    m_hReadModeButtons[i] = Xui::XuiFindChild(m_hObj, name.c_str(), Xui::XuiRadioButton::s_hClass);
    name.clear();
    GetControlName(i + 1, eGroup_Level, name);
    m_hLevelButtons[i] = Xui::XuiFindChild(m_hObj, name.c_str(), Xui::XuiRadioButton::s_hClass);
  }
  m_nCoverIndex = 2;

  if (BookString("levelType", "0") == "1") {
    static char const* const keys[] = {"Root.HUD_Readlevel_1", "Root.HUD_Readlevel_2", "Root.HUD_Readlevel_3"};
    for (int i = 0; i < 3; ++i) {
      std::string image;
      StoryloomConfig::GetParam<std::string>(image, keys[i]);
      if (!image.empty()) tTransPath(&image[0]);
      if (m_hLevelButtons[i]) SetImage(m_hLevelButtons[i], image.c_str());
    }
  }

  char const* book = ISCore_GetBookName();
  // The sum is kept in a long long, so two large counts from the configuration cannot overflow
  // before the cut. The cut also bounds the button loops, which run to twice m_nPageTotal. A
  // missing, zero or negative count adds nothing.
  long long total = 0;
  static char const* const countKeys[] = {"SpreadPageCount", "OtherPageCount"};
  for (char const* key : countKeys) {
    int count = 0;
    if (!StoryloomConfig::GetBookParam<int>(count, key, book))
      HUD_TRACE("[StoryloomHUD] Can not find Book.%s.%s, please check configure file.\n", book ? book : "", key);
    else if (count > 0)
      total += count;
  }
  if (total > kMaxPageTotal) {
    HUD_TRACE("[StoryloomHUD] page total %lld cut to %d\n", total, kMaxPageTotal);
    total = kMaxPageTotal;
  }
  m_nPageTotal = static_cast<int>(total);
  ShowOnlyPagesTheTitleHas(m_hObj);
  return XUI_S_OK;
}

// The timers go first so that no tick reaches a scene being destroyed. The shared queue is
// released only when the menu never finished leaving; after a normal close the waiting action
// still needs its marks.
std::int32_t StoryloomHUD::OnDestroy() {
  XuiKillTimer(m_hObj, kCloseTimer);
  XuiKillTimer(m_hObj, kTabTimer);
  // A menu that goes without having left hands no transition end to the
  // action waiting on it: nothing else would free the input.
  if (!m_bLeft && (actionInfo.mInputHalted || actionInfo.pending())) actionInfo.release();
  if (m_sSkinPath.empty()) return XUI_S_OK;
  XUIMessage get;
  XUIMessageGetSetVisualPrefix payload;
  XuiMessageVisualPrefix(&get, &payload, XM_GET_VISUAL_PREFIX);
  // The scene is asked for its prefix instead of the menu keeping one. The reply is only a
  // pointer, so it is copied before the free, and an empty prefix frees nothing.
  if (XuiBubbleMessage(XuiGetOuter(m_hObj), &get) >= 0 && get.bHandled && payload.szPrefix) {
    std::string const prefix = payload.szPrefix;
    if (!prefix.empty()) XuiFreeVisuals(prefix.c_str());
  }
  return XUI_S_OK;
}

// The counter goes back to zero along with the timer, so a later start waits the full time.
void StoryloomHUD::StopCloseTimer() {
  XuiKillTimer(m_hObj, kCloseTimer);
  s_nCloseCounterMs = 0;
}

// Ticks that arrive during asynchronous loading are not counted, so a slow load does not use up
// the time the reader has before the menu closes by itself.
std::int32_t StoryloomHUD::OnTimer(std::uint32_t id, std::int32_t& handled) {
  handled = 1;
  if (ISCore_GetAsyncLoadingCount()) return XUI_S_OK;
  if (id == kCloseTimer) {
    s_nCloseCounterMs += static_cast<int>(kTimerPeriodMs);
    if (s_nCloseCounterMs > kCloseAfterMs) {
      // The menu closes by itself only when the scene behind it is the small HUD. If it is not, or
      // if going back fails, the timer keeps running and the next tick tries again.
      _XUIOBJ* back = Xui::XuiSceneGetBackScene(ISCore_CurrentScene(IStage::eLayer_HUD));
      if (back && StoryloomHUD_Mini::FromHandle(back) && ISCore_NavigateBack(IStage::eLayer_HUD) >= 0) StopCloseTimer();
    }
  } else if (id == kTabTimer) {
    s_nTabCounterMs += static_cast<int>(kTimerPeriodMs);
    if (s_nTabCounterMs > kTabTimerMs) {
      XuiKillTimer(m_hObj, kTabTimer);
      s_nTabCounterMs = 0;
    }
  }
  return XUI_S_OK;
}

std::int32_t StoryloomHUD::OnTransitionStart(XUIMessageTransition const* transition) {
  if (!transition) return XUI_S_OK;
  if (transition->dwTransType == kXuiTransitionFrom || transition->dwTransType == kXuiTransitionBackFrom)
    PlayCue(kCueClose);
  // From the menu's first frame in, the child sees each game's picture on
  // its button and the mode and the level in use marked.
  if (transition->dwTransType == kXuiTransitionTo || transition->dwTransType == kXuiTransitionBackTo) {
    ShowGamePictures();
    MarkReadMode(false);
    MarkLevel();
  }
  return XUI_S_OK;
}

// The timers start once the menu is fully in and stop once it is out. The closed notice goes to
// the core before CarryOut, which may open another spread or a game.
std::int32_t StoryloomHUD::OnTransitionEnd(XUIMessageTransition const* transition) {
  if (!transition) return XUI_S_OK;
  switch (transition->dwTransType) {
    case kXuiTransitionTo:
    case kXuiTransitionBackTo:
      m_bLeft = false;
      XuiSetTimer(m_hObj, kCloseTimer, kTimerPeriodMs);
      XuiSetTimer(m_hObj, kTabTimer, kTimerPeriodMs);
      break;
    case kXuiTransitionFrom:
    case kXuiTransitionBackFrom:
      // Guards against a second leaving end, which would carry out the same choice twice. The flag
      // is cleared only when the menu has come in again.
      if (m_bLeft) break;
      m_bLeft = true;
      XuiKillTimer(m_hObj, kCloseTimer);
      XuiKillTimer(m_hObj, kTabTimer);
      s_nCloseCounterMs = 0;
      s_nTabCounterMs = 0;
      ISCore_HUDEventNotify(IStage::eHUD_MenuClosed);
      CarryOut();
      break;
    default:
      break;
  }
  return XUI_S_OK;
}

// For a level, a mode or recording this only reports that the transition has ended; the queue runs
// the action once its voice has stopped as well. A game or a spread has no entry in the queue and
// is opened right here. An empty choice does nothing.
void StoryloomHUD::CarryOut() {
  std::string const& item = m_sChosenItem;
  if (int const level = LevelItemOf(item)) {
    actionInfo.transEnd(static_cast<unsigned>(level));
  } else if (ModeItem const* mode = ModeItemOf(item)) {
    actionInfo.transEnd(mode->action);
  } else if (item == kStartRecording) {
    actionInfo.transEnd(HUDActionInfo::HAT_RECORD);
  } else if (item.find(kMiniGameButton) != std::string::npos) {
    PlayCue("UI_HUD_Icon_GamesStart_GamesStart");
    std::size_t const at = item.find(kMiniGameButton);
    // The branch accepts the name anywhere in the id, so the part before it is cut off first.
    // Buttons count from 1 and games from 0: "MiniGameButton2" enters game 1, and an id without a
    // usable number enters none.
    int const number = NumberAfter(item.substr(at), kMiniGameButton);
    if (number < 1) return;
    m_nChosenMiniGame = number - 1;
    if (ISCore_EnterMiniGame(m_nChosenMiniGame, 1) < 0)
      HUD_TRACE("[StoryloomHUD] ISCore_EnterMiniGame %d failed", m_nChosenMiniGame);
  } else if (item.find(kPreviewButton) != std::string::npos) {
    // Choosing the spread already on screen goes to its page 1 instead of opening the same spread
    // again.
    if (m_nTargetSpread == ISCore_GetSpreadIndex()) {
      ISCore_GotoPage(1);
    } else if (ISCore_OpenSpread(m_nTargetSpread, 1, IStage::eReadMode_AsItIs) < 0) {
      // -1 keeps the read mode the reader has.
      HUD_TRACE("[StoryloomHUD] ISCore_OpenSpread %d failed", m_nTargetSpread);
    }
  }
}

// The leaving transition plays the close cue, however the menu leaves.
void StoryloomHUD::Close() { ISCore_NavigateBack(IStage::eLayer_HUD); }

// The first use of an item plays its spoken tutorial and later ones its short sound. The flag is
// set before the tutorial starts, so one that is cut short is not repeated. Either cue carries the
// action's id, so the action waits for whichever of the two plays.
void StoryloomHUD::ItemVoice(char const* tutorial, char const* sound, int flag, unsigned action) {
  ArchiveTutorial* tutorials = Tutorials();
  ETutorialType const type = static_cast<ETutorialType>(flag);
  if (!tutorials->IsTutorialChecked(type)) {
    tutorials->SetTutorialChecked(type);
    actionInfo.playSequence(tutorial, action, kPackage);
  } else {
    actionInfo.playSequence(sound, action, kPackage);
  }
}

// Marks the mode in use: read-to-me, when enabled, wins over the stored mode. The big range is
// written to m_sSelect as well as played, so that PlayAnimate can later recognise a press on the
// marked item. `traceMissing` keeps the transition's call quiet while a tab opening reports a
// missing button.
void StoryloomHUD::MarkReadMode(bool traceMissing) {
  int const readMode = ISCore_GetReadMode();
  if (readMode > 2) return;
  int const mode = ISCore_IsReadToMeEnable() ? 0 : readMode;
  std::string name;
  GetControlName(mode, eGroup_Mode, name);
  _XUIOBJ* button = Xui::XuiFindChild(m_hObj, name.c_str(), Xui::XuiRadioButton::s_hClass);
  if (!button) {
    if (traceMissing) HUD_TRACE("[StoryloomHUD] Unable to find child control named: %s, mode: %d", name.c_str(), mode);
    return;
  }
  Xui::XuiSendCheckState(XuiGetOuter(button), 1);
  GetAnimationString(mode, eGroup_Mode, m_sSelect[eGroup_Mode][0], m_sSelect[eGroup_Mode][1]);
  GotoAndPlayControllNameFrame(button, m_sSelect[eGroup_Mode][0].c_str(), m_sSelect[eGroup_Mode][1].c_str());
}

// Does for the level what MarkReadMode does for the mode; a level outside 1 to 3 leaves all the
// buttons unmarked.
void StoryloomHUD::MarkLevel() {
  int const level = ISCore_GetPlayerManualLevel();
  if (level < 1 || level > 3) return;
  std::string name;
  GetControlName(level, eGroup_Level, name);
  _XUIOBJ* button = Xui::XuiFindChild(m_hObj, name.c_str(), Xui::XuiRadioButton::s_hClass);
  if (!button) return;
  Xui::XuiSendCheckState(XuiGetOuter(button), 1);
  GetAnimationString(level, eGroup_Level, m_sSelect[eGroup_Level][0], m_sSelect[eGroup_Level][1]);
  GotoAndPlayControllNameFrame(button, m_sSelect[eGroup_Level][0].c_str(), m_sSelect[eGroup_Level][1].c_str());
}

// The result of setPreviewImage is ignored on purpose of the loop going on: a game without a
// picture does not keep the others from getting theirs.
void StoryloomHUD::ShowGamePictures() {
  for (int n = 1; n <= 3; ++n) {
    std::string const id = kMiniGameButton + std::to_string(n);
    setPreviewImage(m_hObj, id.c_str(), "Root.HUDMiniGamePreview", n);
  }
}

// Opens one tab: its voice, its pop-up range on the menu timeline and then its contents. An id
// that is not a tab changes nothing, not even m_sCurrentTab.
void StoryloomHUD::OpenTab(std::string const& tabId) {
  Tab const* tab = TabOf(tabId);
  if (!tab) return;
  m_sCurrentTab = tabId;
  ArchiveTutorial* tutorials = Tutorials();
  if (!tutorials->IsTutorialChecked(tab->flag)) {
    tutorials->SetTutorialChecked(tab->flag);
    // No transition belongs to a tab's tutorial, so its end is reported in advance. Otherwise the
    // hold on the input would go on waiting for one after the voice had stopped.
    actionInfo.transEnd(HUDActionInfo::HAT_HOLD_INPUT);
    actionInfo.playSequence(tab->tutorial, HUDActionInfo::HAT_HOLD_INPUT, kPackage);
  } else {
    PlayCue(tab->sound);
  }
  GotoAndPlayTimeLineNameFrame(m_hObj, tab->openStart, tab->openEnd, 0);

  if (tabId == "ReadingMode") {
    MarkReadMode(true);
  } else if (tabId == "ReadingLevel") {
    MarkLevel();
  } else if (tabId == "TableofContents") {
    // A negative page asks for the page that holds the reader's current spread.
    ShowContents(-1);
  } else if (tabId == "MiniGames") {
    ShowGamePictures();
  } else if (tabId == "MyRecord") {
    _XUIOBJ* off = Xui::XuiFindChildAll(m_hObj, "My vorce off", nullptr);
    PlayAnimate(eGroup_Record, off, "My vorce off_small", "End_My vorce off_small", "My vorce off_big",
                "End_My vorce off_big", "Pop_up_5_down", "End_Pop_up_5_down");
    // Shows the switch in the position that matches the recording setting, without changing the
    // setting.
    _XUIOBJ* anim = Xui::XuiFindChild(m_hObj, kRecordSwitchAnim, nullptr);
    if (anim) XuiControlPlayVisualRange(anim, ISCore_IsUserRecordEnable() ? "On" : "Off", nullptr, nullptr);
  }
}

// Lays the page buttons out in a grid and shows one page of it. A negative `page` picks the page
// of the current spread, and one beyond the last is cut to the last. It can be called again at any
// time, as each call places or hides every button anew; the arrows in OnNotifyPress rely on that.
void StoryloomHUD::ShowContents(int page) {
  ShowOnlyPagesTheTitleHas(m_hObj);
  _XUIOBJ* group = Xui::XuiFindChildAll(m_hObj, kPreviewGroup, Xui::XuiGroup::s_hClass);
  Show(group, 1);
  float groupWidth = 0.0f;
  float groupHeight = 0.0f;
  if (group) XuiElementGetBounds(XuiGetOuter(group), &groupWidth, &groupHeight);
  std::vector<TocPair> displayMap;
  MakeTocMap(BookString("TocDisplayMap", "").c_str(), displayMap);
  // Turns the reader's spread index into a zero-based button number, the `i` of the loop below;
  // without a display map the two are equal.
  int const highlight = MapThrough(displayMap, ISCore_GetSpreadIndex());
  // The arrows are placed in the group, as its page buttons are.
  _XUIOBJ* const arrows[2] = {
      group ? Xui::XuiFindChildAll(group, kContentsBack, Xui::XuiButton::s_hClass) : nullptr,
      group ? Xui::XuiFindChildAll(group, kContentsForward, Xui::XuiButton::s_hClass) : nullptr};
  // Both arrows start hidden and are shown again below only where there is a page to turn to, so
  // none is left over from the page shown before.
  for (_XUIOBJ* arrow : arrows) Show(arrow, 0);
  // The layout needs at least one page, and the remainders taken below would otherwise divide by
  // zero.
  if (m_nPageTotal <= 0) return;
  // The group's top on the screen: its place and its parents'.
  float groupTop = 0.0f;
  // Adds up the vertical positions from the group to the root: a group at 20 inside a parent at
  // 100 has its top at 120. The walk ends at an element without a parent or when the lookup fails.
  for (_XUIOBJ* e = group ? XuiGetOuter(group) : nullptr; e;) {
    float position[3] = {};
    XuiElementGetPosition(e, position);
    groupTop += position[1];
    _XUIOBJ* parent = nullptr;
    if (XuiElementGetParent(e, &parent) < 0) break;
    e = parent;
  }
  // Room for arrows is asked for only when the skin has both of them; with just one, the reader
  // could not page both ways.
  ContentsGrid::Grid const grid = ContentsGrid::Layout(m_nPageTotal, groupWidth, groupTop,
                                                       static_cast<float>(GScreenHeight), arrows[0] && arrows[1]);
  // A button at `x, y` in the group, `width` x `height`, drawn at `scale`.
  auto const place = [](_XUIOBJ* button, float x, float y, float scale, float width, float height) {
    float const position[3] = {x, y, 0.0f};
    float const scales[3] = {scale, scale, 1.0f};
    _XUIOBJ* outer = XuiGetOuter(button);
    XuiElementSetPosition(outer, position);
    XuiElementSetScale(outer, scales);
    XuiElementSetBounds(outer, width, height);
    Show(button, 1);
  };
  auto const placeArrow = [&](_XUIOBJ* arrow, ContentsGrid::Cell const& cell) {
    place(arrow, cell.x, cell.y, 1.0f, cell.width, cell.height);
  };
  // A page button keeps its look's bounds and is scaled to its cell, so
  // that its picture and frame stay inside it.
  auto const placePage = [&](_XUIOBJ* button, ContentsGrid::Cell const& cell) {
    ContentsGrid::Drawn const drawn = ContentsGrid::DrawnIn(cell);
    place(button, drawn.x, drawn.y, drawn.scale, ContentsGrid::kWidth, ContentsGrid::kHeight);
  };
  // The contents open on the page of the spread the reader is on.
  int const pages = std::max(1, grid.pages);
  // With 20 pages, all with cells and 8 to a page, highlight 13 opens page 1, as 13 / 8 is 1.
  // Highlight 23 is first reduced to 3 and opens page 0. A highlight without a cell also falls
  // back to page 0.
  if (page < 0)
    page = highlight >= 0 && highlight % m_nPageTotal < static_cast<int>(grid.cells.size())
               ? (highlight % m_nPageTotal) / std::max(1, grid.perPage)
               : 0;
  m_nContentsPage = std::min(page, pages - 1);
  if (pages > 1) {
    if (m_nContentsPage > 0) placeArrow(arrows[0], grid.back);
    if (m_nContentsPage < pages - 1) placeArrow(arrows[1], grid.forward);
  }
  // There are two sets of page buttons, and button i shares its cell with button i + m_nPageTotal.
  // With 10 pages, "PreviewButton3" and "PreviewButton13" both go to cell 2.
  for (int i = 0; i < 2 * m_nPageTotal; ++i) {
    std::string const id = kPreviewButton + std::to_string(i + 1);
    _XUIOBJ* button = Xui::XuiFindChildAll(m_hObj, id.c_str(), Xui::XuiButton::s_hClass);
    {
      // A title may leave pictures out; the grid is built all the same.
      TraceCategoryGuard silent(0);
      setPreviewImage(m_hObj, id.c_str(), "Root.HUDPreview", i + 1);
    }
    // setPreviewImage copes with a missing button by itself, but the placing below needs one.
    if (!button) continue;
    std::size_t const j = static_cast<std::size_t>(i % m_nPageTotal);
    // A button the screen has no room for, or of another page, is not
    // shown: a press at the screen's edge would meet the background and
    // close the menu.
    if (j >= grid.cells.size() || static_cast<int>(j) / grid.perPage != m_nContentsPage) {
      Show(button, 0);
      continue;
    }
    placePage(button, grid.cells[j]);
    if (i == highlight)
      XuiControlPlayVisualRange(button, "NormalSel", nullptr, "EndNormalSel");
    else
      XuiControlPlayVisualRange(button, "Normal", nullptr, "EndNormal");
  }
}

// Handles what must happen at once on a press: tabs, the recording switch, page turning and the
// choice of a spread. Items that close the menu wait for their release.
std::int32_t StoryloomHUD::OnNotifyPress(_XUIOBJ* source, std::int32_t& handled) {
  handled = 1;
  std::string const id = IdOf(source);
  m_sChosenItem = id;
  Tab const* tab = TabOf(id);
  // Someone who opens a tab is using the menu, so it no longer closes by itself.
  if (tab) StopCloseTimer();
  ISSnd_StopSequence(0, 0, 0);
  if (tab) {
    OpenTab(id);
  } else if (id == kRecordSwitch) {
    int const current = ISCore_IsUserRecordEnable();
    // Flips the setting between 0 and 1; any value above 1 counts as on and becomes 0.
    int const enable = current > 1 ? 0 : 1 - current;
    ISCore_SetUserRecordEnable(enable);
    _XUIOBJ* anim = Xui::XuiFindChild(m_hObj, kRecordSwitchAnim, nullptr);
    if (anim) XuiControlPlayVisualRange(anim, enable ? "On" : "Off", nullptr, nullptr);
    PlayCue(enable ? "UI_HUD_Icon_MyVoiceon_MyVoiceon" : "UI_HUD_Icon_MyVoiceoff_MyVoiceoff");
  } else if (id == kBackground) {
    // Once: a second press meets the leaving transition.
    if (ISCore_CurrentScene(IStage::eLayer_HUD) == XuiGetOuter(m_hObj) && !ISCore_InTransition(IStage::eLayer_HUD))
      ISCore_NavigateBack(IStage::eLayer_HUD);
  } else if (int const n = NumberAfter(id, kPreviewButton)) {
    std::vector<TocPair> tocMap;
    MakeTocMap(BookString("TocMap", "").c_str(), tocMap);
    // Buttons count from 1 and spreads from 0, so "PreviewButton5" stands for 4, which a TocMap of
    // <4,9> turns into spread 9. The target is only stored here; CarryOut opens it after the menu
    // has left.
    m_nTargetSpread = MapThrough(tocMap, n - 1);
    PlayCue(m_nTargetSpread == ISCore_GetRewardSpreadId() ? "All_All_All_Tutorial_RewardPageBxit"
                                                          : "UI_HUD_Icon_StorySpreadSelect_StorySpreadSelect");
    // The other page buttons go back to their standard look, in both sets, so that only the
    // pressed one appears chosen.
    for (int i = 1; i <= 2 * m_nPageTotal; ++i) {
      if (i == n) continue;
      std::string const other = kPreviewButton + std::to_string(i);
      if (_XUIOBJ* button = Xui::XuiFindChildAll(m_hObj, other.c_str(), Xui::XuiButton::s_hClass))
        XuiControlPlayStandardVisual(button);
    }
  } else if (NumberAfter(id, kMiniGameButton)) {
    PlayCue("UI_HUD_Icon_GamesSelect_GamesSelect");
  } else if (id == kContentsBack || id == kContentsForward) {
    // The contents turn a page and the menu stays open.
    PlayCue("UI_HUD_Icon_StoryMap_StoryMap");
    // The back arrow is shown only from page 1 on, so the argument does not fall to -1, which
    // would jump to the reader's page instead. ShowContents cuts the upper end.
    ShowContents(m_nContentsPage + (id == kContentsForward ? 1 : -1));
    m_sChosenItem.clear();
  } else if (!LevelItemOf(id) && !ModeItemOf(id)) {
    // Any other control drops the earlier choice and tab. Level and mode items are kept out of
    // this, since their release still has work to do.
    m_sChosenItem.clear();
    m_sCurrentTab.clear();
  }
  return XUI_S_OK;
}

// Completes a choice. The voice is started before Close, so the queue already holds the input and
// knows its cue when the leaving transition ends and CarryOut reports to it.
std::int32_t StoryloomHUD::OnNotifyPressRelease(_XUIOBJ* source, std::int32_t& handled) {
  handled = 1;
  std::string const id = IdOf(source);
  if (TabOf(id)) StopCloseTimer();
  m_sChosenItem = id;
  if (int const level = LevelItemOf(id)) {
    PlayLevalSound(level);
    std::string const item = "ReadingLevel_" + std::to_string(level);
    PlayAnimate(eGroup_Level, source, (item + "_small").c_str(), ("End_" + item + "_small").c_str(),
                (item + "_big").c_str(), ("End_" + item + "_big").c_str(), "Pop_up_1_down", "End_Pop_up_1_down");
    Close();
  } else if (ModeItem const* mode = ModeItemOf(id)) {
    ItemVoice(mode->tutorial, mode->sound, mode->flag, mode->action);
    std::string const item = mode->id;
    PlayAnimate(eGroup_Mode, source, (item + "_small").c_str(), ("End_" + item + "_small").c_str(),
                (item + "_big").c_str(), ("End_" + item + "_big").c_str(), "Pop_up_2_down", "End_Pop_up_2_down");
    Close();
  } else if (PageItem const* page = PageItemOf(id)) {
    PlayAnimate(eGroup_Page, source, page->ranges[0], page->ranges[1], page->ranges[2], page->ranges[3],
                "Pop_up_3_down", "End_Pop_up_3_down");
    // The other page items close the menu; "Reword page" plays its animation and leaves it open.
    if (id != "Reword page") Close();
  } else if (id == kStartRecording) {
    // This test has to come before ItemVoice, which sets the same flag. On the first use it also
    // reports the transition end for the input hold, as OpenTab does.
    if (!Tutorials()->IsTutorialChecked(eTutorial_MicrophoneAppLaunch))
      actionInfo.transEnd(HUDActionInfo::HAT_HOLD_INPUT);
    ItemVoice("All_All_All_Tutorial_MicrophoneAppLaunch", "UI_HUD_Icon_Record_Record", eTutorial_MicrophoneAppLaunch,
              HUDActionInfo::HAT_RECORD);
    PlayAnimate(eGroup_Record, source, "Start recording_small", "End_Start recording_small", "Start recording_big",
                "End_Start recording_big", "Pop_up_5_down", "End_Pop_up_5_down");
    Close();
  } else if (id == kRecordSwitch) {
    // Overwrites the remembered range with a name that no control has, so the next "Start
    // recording" counts as a new selection in PlayAnimate and not as a repeat.
    m_sSelect[eGroup_Record][0] = "MyRecord";
  } else if (NumberAfter(id, kPreviewButton) || NumberAfter(id, kMiniGameButton)) {
    Close();
  }
  return XUI_S_OK;
}

// The key works through the close arrow and not around it: it does nothing while a mini-game runs,
// in a book mode other than 0, or when the arrow is missing, disabled or hidden. `handled` is set
// only when the arrow was really pressed, so in the other cases the key remains free for others.
std::int32_t StoryloomHUD::OnKeyDown(XUIMessageInput const* input, std::int32_t& handled) {
  if (!input || ISCore_IsMiniGameRunning() || ISCore_GetBookMode() != 0) return XUI_S_OK;
  if (input->dwKeyCode != kKeyClose || !m_hCloseArrow) return XUI_S_OK;
  _XUIOBJ* arrow = XuiGetOuter(m_hCloseArrow);
  if (!XuiControlIsEnabled(arrow) || !XuiElementIsShown(arrow)) return XUI_S_OK;
  // Press and release are sent as a pair so that the arrow goes through the same two steps as
  // under a finger.
  Xui::XuiSendPress(arrow, XM_PRESS);
  Xui::XuiSendPress(arrow, XM_PRESS_RELEASE);
  handled = 1;
  ISInput_SkipOneFrame();
  return XUI_S_OK;
}

std::int32_t StoryloomHUD::DispatchMessage(StoryloomHUD* self, XUIMessage* message) {
  void* data = message->pvData;
  std::int32_t& handled = message->bHandled;
  switch (message->dwMessage) {
    case XM_INIT:
      return self->OnInit();
    case XM_TIMER: {
      XUIMessageTimer const* timer = static_cast<XUIMessageTimer const*>(data);
      return self->OnTimer(timer ? timer->nId : 0xFFFFFFFFu, handled);
    }
    case XM_NOTIFY: {
      XUINotify const* notify = XuiNotifyOf(message);
      if (!notify) return XUI_S_OK;
      if (notify->dwNotify == XUI_NOTIFY_PRESS) return self->OnNotifyPress(notify->hObjSource, handled);
      if (notify->dwNotify == XUI_NOTIFY_PRESS_RELEASE) return self->OnNotifyPressRelease(notify->hObjSource, handled);
      return XUI_S_OK;
    }
    case XM_KEY_DOWN:
      return self->OnKeyDown(static_cast<XUIMessageInput const*>(data), handled);
    case XM_DESTROY:
      return self->OnDestroy();
    case XM_WANT_FOCUS:
      if (data) static_cast<XUIMessageEnableState*>(data)->bEnabled = 0;
      handled = 1;
      return XUI_S_OK;
    case XM_TRANSITION_START: {
      // The scene's own start first: as the menu comes in it plays every
      // button's standard look, which would clear a mark made before it.
      std::int32_t const status = IStage::ISForwardToBaseLevel(self->m_hObj, message);
      // The base level has already had this message, so it is marked handled, even when the base
      // failed, and does not get it a second time.
      handled = 1;
      if (status < 0) return status;
      return self->OnTransitionStart(static_cast<XUIMessageTransition const*>(data));
    }
    case XM_TRANSITION_END:
      return self->OnTransitionEnd(static_cast<XUIMessageTransition const*>(data));
    case XM_TIMELINE_END:
      return self->OnTimelineEnd();
    default:
      return XUI_S_OK;
  }
}
