#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "IStage/Core/IStageApiElements.h"
#include "Xui/Class/XuiMessageBox.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUINotify;

namespace IStage {

struct VDInfo;
struct ISTimelineStateChanged;

// The four kinds of book popup.
enum ISMessageBoxKind : std::int32_t {
  eMessageBox_VisualDictionary = 1,
  eMessageBox_Reward = 2,
  eMessageBox_YesNo = 3,
  eMessageBox_General = 4,
};

// The user data a book popup carries to its box with XM_INIT: the kind, the
// control id it reports and what the kind needs (six words on the device).
struct ISMessageBoxUserData {
  std::int32_t nKind = 0;
  std::int32_t nControlId = -1;
  char const* szPicture = nullptr;       // dictionary
  char const* szWord = nullptr;          // dictionary
  char const* szExplanation = nullptr;   // dictionary
  VDInfo const* pEntry = nullptr;        // dictionary
  char const* szTitle = nullptr;         // reward
  char const* szMessage = nullptr;       // reward
  std::int32_t nRewardKind = 0;          // reward
  std::int32_t nYesId = -1;              // yes/no
  std::int32_t nNoId = -1;               // yes/no
  char const* szVisualPrefix = nullptr;  // the skin prefix inside the box
};
constexpr std::uint32_t kISMessageBoxUserDataSize = 24;

// What a show function hands ISShowMessageBox: the visual to build the box
// from and the framework box's XM_INIT block (owner, texts, user data).
struct ISMessageBoxParams {
  char const* szVisual = nullptr;
  XuiMessageBoxInit mInit{};
};

// A book popup over the framework's message box: it binds to the monitor as
// its kind's control type, registers under an instance id, plays the appear
// cue, reports its control id once it has come in and closes itself when it
// has no button to wait for.
class ISMessageBox : public XuiObjectImplBase<ISMessageBox> {
 public:
  static constexpr std::int32_t kAnswerSlots = 10;

  std::int32_t m_nControlId = -1;
  std::int32_t m_nControlType = -1;
  std::int32_t m_nKind = 0;
  std::string m_sDictionaryWord;
  std::string m_sRewardTitle;
  std::string m_sRewardMessage;
  std::int32_t m_nInstanceId = -1;
  std::int32_t m_nAnswerIds[kAnswerSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

  static std::int32_t DispatchMessage(ISMessageBox* self, XUIMessage* message);

  std::int32_t OnInit(XuiMessageBoxInit const* init);
  std::int32_t OnInitResources(std::int32_t& handled);
  std::int32_t OnTimelineEnd(_XUIOBJ* owner);
  std::int32_t OnNotifyPress(_XUIOBJ* source, std::int32_t& handled);
  std::int32_t OnNotifyTimelineStateChanged(ISTimelineStateChanged const* change, std::int32_t& handled);
  std::int32_t OnDestroy();

  // The framework box level of this element.
  Xui::XuiMessageBox* Box() const;
  // Fits the picture's visual into its control, keeping its proportions.
  void FitDictionaryPicture(_XUIOBJ* animation);
};

// The registry of live boxes by instance id.
extern std::map<std::int32_t, _XUIOBJ*> GISMessageBoxIdSet;
extern std::int32_t GISMessageBoxIdGen;
extern std::int32_t GISCurMessageBoxId;

// Shows the box of params' visual under params' owner; the box in *box when
// given. The status of its showing transition (a box without "TransTo"
// stays up and gives 0x80004005), or the error that kept it from showing.
std::int32_t ISShowMessageBox(ISMessageBoxParams* params, _XUIOBJ** box);
std::int32_t ISShowMessageBoxGP(char const* visual, _XUIOBJ* owner, std::int32_t id);
std::int32_t ISShowMessageBoxYesNo(char const* visual, _XUIOBJ* owner, std::int32_t id, ISMBYesNo const* record);
// Pauses the book's navigation first; the popup root resumes it.
std::int32_t ISShowVisualDictionary(char const* visual, _XUIOBJ* owner, std::int32_t id,
                                    ISMBVisualDictionary const* record);

// The instance id of the box that loaded its resources last, -1 after a show
// that failed before.
std::int32_t ISGetCurrentMessageBoxInstanceId();
// The live box of that id, or null.
_XUIOBJ* ISGetMessageBoxHandleFromId(std::int32_t id);

// Plays a book cue (caller 0, type -1, package 0, no owner, no notice).
void ISPlayPopupCue(char const* name, bool exclusive);

}  // namespace IStage
