#pragma once
#include <cstdint>
#include <vector>

#include "Xui/Core/XUIClass.h"

// What the helper families ask of page element classes that other parts of
// the player build. Each class's library fills its row when the class exists
// (tests put stand-ins in); the class check of a helper matches only a filled
// row, so until then every helper that needs the class refuses (result 0).
namespace IStage {

struct VDInfo;
struct ISMBReward;
struct ISMBYesNo;
struct ISMBVisualDictionary;
struct ShakeDragInfo;

struct ISTouchAnimationOps {
  char const* szClass = "ISTouchAnimation";
  // 1, or 0 when the visual, its timeline or the start frame is missing.
  int (*PlayAnimation)(_XUIOBJ* obj, char const* start, char const* end) = nullptr;
  void (*Idle)(_XUIOBJ* obj) = nullptr;
  // 0 idle, 2 playing after PlayAnimation.
  int (*GetPlayMode)(_XUIOBJ* obj) = nullptr;
  // The control id it reports its animation's end with, set before a play.
  void (*SetControlId)(_XUIOBJ* obj, int id) = nullptr;
};

// The page scene: it reports its timeline's end with the control it records.
struct ISSceneOps {
  char const* szClass = "ISScene";
  void (*SetControlId)(_XUIOBJ* obj, int id, int kind) = nullptr;
};

struct ISMediaTextOps {
  char const* szClass = "ISMediaText";
  int (*GetControlId)(_XUIOBJ* obj) = nullptr;
  // 0: a block for every level.
  int (*GetLevel)(_XUIOBJ* obj) = nullptr;
  int (*GetPageId)(_XUIOBJ* obj) = nullptr;
  int (*Play)(_XUIOBJ* obj) = nullptr;
  int (*Stop)(_XUIOBJ* obj) = nullptr;
  // The word element of that id, null when the text has none.
  _XUIOBJ* (*FindWord)(_XUIOBJ* obj, int wordId) = nullptr;
};

struct ISActiveTextOps {
  char const* szClass = "ISActiveText";
  int (*BeginHighlight)(_XUIOBJ* obj, std::vector<int> const& letters) = nullptr;
  int (*EndHighlight)(_XUIOBJ* obj) = nullptr;
};

// Elements that turn pages of their own before the book turns: the story
// text's text pages and the glossary's pages. 1 when a page was turned.
struct ISPageTurnOps {
  char const* szClass;
  int (*TurnBack)(_XUIOBJ* obj) = nullptr;
  int (*TurnForward)(_XUIOBJ* obj) = nullptr;
};
// The effects of layer 5's scene.
struct ISDynamicVisualSceneOps {
  // The new effect's id; the effect is made under the scene when parent is null.
  int (*CreateSFX)(char const* visual, _XUIOBJ* parent) = nullptr;
  _XUIOBJ* (*FindHandleFrom)(int id) = nullptr;
  int (*DestroySFX)(int id) = nullptr;
};

// The reward queue of the popup roots.
struct ISRewardPageOps {
  // Queues a reward or badge page; 0 once it is queued.
  int (*ShowRewardPage)(char const* visual, _XUIOBJ* owner, int id, ISMBReward const* record) = nullptr;
};

// The UI idle timers that the popup roots run (ids 0..2): start, kill, and
// restart the idle count.
struct ISUITimerOps {
  void (*Set)(int id) = nullptr;
  void (*Kill)(int id) = nullptr;
  void (*Restart)(int id) = nullptr;
};

// The book's popups on the popup layers; each show answers the framework's
// status.
struct ISPopupOps {
  int (*ShowMessageBoxGP)(char const* visual, _XUIOBJ* owner, int id) = nullptr;
  int (*ShowMessageBoxYesNo)(char const* visual, _XUIOBJ* owner, int id, ISMBYesNo const* record) = nullptr;
  int (*ShowVisualDictionary)(char const* visual, _XUIOBJ* owner, int id, ISMBVisualDictionary const* record) = nullptr;
  int (*ShowShakeAndDrag)(char const* visual, _XUIOBJ* owner, int id, ShakeDragInfo* info) = nullptr;
};

// The word-order popup: its story text flies the drag words out; it reports
// its timeline's end with the control it records.
struct ISShakeAndDragOps {
  char const* szClass = "ISShakeAndDrag";
  int (*DropTexts)(_XUIOBJ* obj) = nullptr;
  void (*SetControlId)(_XUIOBJ* obj, int id, int kind) = nullptr;
};

// The activity overlay of layer 3: the texts of its three labels (a null
// text or a missing label is ignored).
struct ISActivityHUDOps {
  char const* szClass = "ActivityHUD";
  void (*SetTimeString)(_XUIOBJ* obj, char const* text) = nullptr;
  void (*SetCorrectAnswerString)(_XUIOBJ* obj, char const* text) = nullptr;
  void (*SetWrongAnswerString)(_XUIOBJ* obj, char const* text) = nullptr;
};

// The book button: its three monitor-binding words (control id, index,
// control type); -1 for the type keeps the one it has.
struct ISButtonOps {
  char const* szClass = "ISButton";
  void (*SetBinding)(_XUIOBJ* obj, int id, int index, int type) = nullptr;
};

struct ISApiElementOps {
  ISTouchAnimationOps touchAnimation;
  ISSceneOps scene;
  ISMediaTextOps mediaText;
  ISActiveTextOps activeText;
  ISDynamicVisualSceneOps dynamicVisualScene;
  ISRewardPageOps rewardPage;
  ISUITimerOps uiTimers;
  ISPageTurnOps mediaTextPages{"ISMediaText"};
  ISPageTurnOps glossaryPages{"ISGlossaryManager"};
  ISPopupOps popups;
  ISShakeAndDragOps shakeAndDrag;
  ISActivityHUDOps activityHUD;
  ISButtonOps button;
};

extern ISApiElementOps GApiElementOps;

// {title text, message text, reward kind}: one queued reward or badge page.
struct ISMBReward {
  char const* szTitle;
  char const* szMessage;
  int nKind;
};

// {yes answer id, no answer id} of a yes/no box.
struct ISMBYesNo {
  std::int32_t nYesId;
  std::int32_t nNoId;
};

// A glossary entry as its dictionary box shows it: the picture's visual, the
// word, the explanation and the entry itself (picture and word records).
struct ISMBVisualDictionary {
  char const* szPicture;
  char const* szWord;
  char const* szExplanation;
  VDInfo const* pEntry;
};

// Queues a reward or badge page {title, message, kind} that the popup roots
// show when the book is idle; without the reward page nothing is queued.
// Always 0.
int ISShowRewardPage(char const* visual, _XUIOBJ* owner, int id, ISMBReward const* record);

// Whether obj is an instance of the class of a filled row.
bool ISApiIsInstance(_XUIOBJ* obj, char const* className, bool rowFilled);

}  // namespace IStage
