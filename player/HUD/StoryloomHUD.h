#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageInput;
struct XUIMessageTransition;

// The reader's menu on the HUD layer: tabs for the reading mode, the level,
// the table of contents, the mini-games and the reader's own recordings.
// A first use of a tab or item speaks its tutorial; a choice closes the menu
// and is carried out once the leaving transition and its voice have ended,
// through the HUD action queue. Untouched, the menu closes after 5 seconds.
class StoryloomHUD : public XuiObjectImplBase<StoryloomHUD> {
 public:
  // Groups of the selection animation and of GetControlName.
  enum eSelectGroup : int { eGroup_Level = 0, eGroup_Mode = 1, eGroup_Page = 2, eGroup_Record = 3, eGroup_Count = 4 };

  static constexpr std::uint32_t kCloseTimer = 2;
  static constexpr std::uint32_t kTabTimer = 3;
  static constexpr std::uint32_t kTimerPeriodMs = 100;
  // The menu closes itself once its counter is above this.
  static constexpr int kCloseAfterMs = 5000;
  static constexpr int kTabTimerMs = 1000;
  // Page counts above this are title errors; the grid takes at most this many.
  static constexpr int kMaxPageTotal = 500;

  // One "<first,second>" pair of a configuration map.
  typedef std::pair<float, float> TocPair;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(StoryloomHUD* self, XUIMessage* message);

  // The radio button's id of read mode or level `index` in `group`
  // ("Reading mode\Read to me", "Reading level\ReadingLevel_2"); other
  // indexes leave `name` unchanged.
  static void GetControlName(int index, int group, std::string& name);
  // Its "_big" visual range: start and end frame names.
  static void GetAnimationString(int index, int group, std::string& start, std::string& end);
  // The pairs of a "<a,b><c,d>" text; a pair left open, without both numbers
  // or with a number too large for an exact float is dropped.
  static void MakeTocMap(char const* text, std::vector<TocPair>& pairs);
  // value mapped through the pairs in order: each pair whose first number
  // equals the value so far replaces it with its second.
  static int MapThrough(std::vector<TocPair> const& pairs, int value);
  // Sends the button `childId` below the container its image: the format at
  // the configuration key with the book name and n. The format must hold
  // exactly one %s, then one %d, and the path must stay in the title's data;
  // anything else is refused with a trace. 1 when the image was sent.
  static int setPreviewImage(_XUIOBJ* container, char const* childId, char const* key, int n);

  // Plays the named frame range of the element's timeline: 1 without a
  // timeline, 0 when either frame is missing.
  static int GotoAndPlayTimeLineNameFrame(_XUIOBJ* element, char const* from, char const* to, int flag);
  static int GotoAndPlayControllNameFrame(_XUIOBJ* control, char const* from, char const* to);

  void PlayAnimate(int group, _XUIOBJ* control, char const* selStart, char const* selEnd, char const* bigStart,
                   char const* bigEnd, char const* timelineStart, char const* timelineEnd);
  void PlayLevalSound(int level);
  void PlayCoverFlow(int direction);

  int m_bFirstSelection = 0;
  // Per group: the remembered range of the control (start, end) and the
  // menu timeline range of the last selection (start, end).
  std::string m_sSelect[eGroup_Count][4];
  std::string m_sChosenItem;
  std::string m_sCurrentTab;
  std::string m_sSkinPath;
  std::string m_sPreviewName = "TableOfContentPreview";
  int m_nCoverIndex = 2;
  int m_nChosenMiniGame = 0;
  int m_nTargetSpread = 0;
  int m_nPageTotal = 0;
  // The contents' page on show, when its buttons take more than one.
  int m_nContentsPage = 0;
  _XUIOBJ* m_hCloseArrow = nullptr;
  // Modes 0, 2, 1 and levels 1, 2, 3.
  _XUIOBJ* m_hReadModeButtons[3] = {};
  _XUIOBJ* m_hLevelButtons[3] = {};

  // The timers' counters, process-wide as the timers' owner is the one menu.
  static int s_nCloseCounterMs;
  static int s_nTabCounterMs;

 private:
  std::int32_t OnInit();
  std::int32_t OnDestroy();
  std::int32_t OnTimer(std::uint32_t id, std::int32_t& handled);
  std::int32_t OnKeyDown(XUIMessageInput const* input, std::int32_t& handled);
  std::int32_t OnNotifyPress(_XUIOBJ* source, std::int32_t& handled);
  std::int32_t OnNotifyPressRelease(_XUIOBJ* source, std::int32_t& handled);
  std::int32_t OnTransitionStart(XUIMessageTransition const* transition);
  std::int32_t OnTransitionEnd(XUIMessageTransition const* transition);
  std::int32_t OnTimelineEnd();

  void OpenTab(std::string const& tab);
  // The current mode's and level's buttons checked and marked; the Games
  // buttons given their pictures.
  void MarkReadMode(bool traceMissing);
  void MarkLevel();
  void ShowGamePictures();
  // The contents on that page of buttons; -1 for the page of the open spread.
  void ShowContents(int page);
  void ItemVoice(char const* tutorial, char const* sound, int flag, unsigned action);
  void Close();
  void CarryOut();
  void StopCloseTimer();

  // Set from the end of the leaving transition, which hands the choice on,
  // to the next arrival.
  bool m_bLeft = false;
};

// The menu's instance in the current scene of the HUD layer, or null.
StoryloomHUD* StoryloomHUDOnHUDLayer();
