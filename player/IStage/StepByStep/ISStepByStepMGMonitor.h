#pragma once
#include <string>
#include <vector>

#include "IStage/Core/ISMGSceneInitData.h"
#include "IStage/Core/ISSpreadMonitor.h"

class TiXmlElement;

namespace IStage {

// The monitor of a step-by-step mini-game: it reads the game's inner spread
// (its scene, sounds and steps) and runs it one step after another. The
// child presses choices and drags pictures into containers; voice-overs
// answer, some hold input until they end, and a closing voice-over ends the
// game. Only animation and container records are offered to the elements.
class ISStepbyStepMGMonitor : public ISSpreadMonitor {
 public:
  // The inner spread's scene: folder, scene file, skin file, sound folder.
  typedef ISMGSceneInitData _ISMGSceneInitData;

  // Choice slots of the reading path: 0 the pressed choice, k + 1 the item
  // dropped into container k.
  enum DRESS_UP_CHOICE_TYPE : int {
    eChoice_Pressed = 0,
    eChoice_Container0 = 1,
    eChoice_Count = 8,
  };

  // Plays a list of audio controls one after another, each after its delay.
  class AudioSequencer {
   public:
    explicit AudioSequencer(ISStepbyStepMGMonitor* owner) : m_pOwner(owner) {}
    void load(std::vector<CommonControlInfo*> const& list);
    void play();
    void update(int ms);
    bool isDone() const { return m_nCursor == -1; }
    void reset();

    ISStepbyStepMGMonitor* m_pOwner;
    std::vector<CommonControlInfo*> m_nSequence;
    int m_nCursor = -1;
    int m_nWaitMs = 0;
  };

  ISStepbyStepMGMonitor();
  ~ISStepbyStepMGMonitor() override;

  int Load(std::string const& bookFolder, int spread, int page) override;
  int Unload() override;
  int TriggerEnterSceneControls() override;
  int OnNotify(ISMonitorNotify* notify) override;
  void updateWaitingControls(int ms) override;
  std::vector<AnimationControlInfo*>& GetAnimationInfoTank() override { return m_nStepNeedIdAnimList; }
  std::vector<ContainerInfo*>& GetContainerInfoTank() override { return m_nStepContainerInfoList; }
  int IsEnd() const override { return m_nIsEnd; }
  void OnRecieveHUDNotify(HUD_COMMAND) {}

  // The game's scene record from the book's description, its game
  // description and its inner spread: 1 when found, 0 (out unchanged) when not.
  static int LoadGlobalConfig(std::string const& bookFolder, int spread, int page, _ISMGSceneInitData& out);

  // Loading.
  void loadSpreadXml(std::string const& path);
  void loadSceneInitData(TiXmlElement const* root);
  CommonControlInfo* createCommonInfoForControl(TiXmlElement const* element, int pageId, int level);
  bool createTypeInfoForControl(TiXmlElement const* element, CommonControlInfo* control);
  void initNeedIdAnimNode();
  void initQuestionAudios();

  // The step machine.
  int triggerControl(CommonControlInfo* control);
  int activeAnimation(CommonControlInfo* control);
  int activeAudio(CommonControlInfo* control);
  int stopControl(CommonControlInfo* control);
  using ISSpreadMonitor::stopCurActiveControls;
  int stopCurActiveControls();
  CommonControlInfo* findInfoNode(int id, int kind);
  int isControlTrigger(CommonControlInfo* control, int id, int kind);
  int isControlReadyToBeTriggered(CommonControlInfo* control);
  int isTriggerAbleToActive(CommonControlInfo* control);
  CommonControlInfo* getNextControlIdAsTrigger(CommonControlInfo* control);
  void checkAndActiveControls(CommonControlInfo* control);
  void playContainerResponse(int containerId, int itemId);
  int allContainerFilled() const;
  int GetContainerNumForTrigger() const;
  void triggerOKResponse();
  void playAllEffect();
  void playEffectAnim(int containerId);
  void recordChoice(int slot, int id, int force);
  int getChoice(int slot) const;
  void playRandomVOResponse();
  void addHaltInputCount();
  void releaseHaltInputCount();
  int GetTriggerType(int containerId) const;
  int getAudioType(CommonControlInfo const* control) const { return control->m_nSubType; }
  int isQuestionVOControl(CommonControlInfo const* control) const;
  void resetAllControls();
  void hideAnim(CommonControlInfo* control);
  void showAnim(CommonControlInfo* control);

  // Gives a touch animation or the host scene the control id whose end it
  // reports; the page elements fill it in when they register.
  static void (*s_pBindControlId)(_XUIOBJ* element, int id);

  // How near the game is to its end: playing; over, so the monitor asks to
  // leave at its next frame; leaving, asked once (by the monitor or the
  // host scene).
  enum EndState : int {
    eEnd_Playing = 0,
    eEnd_Over = 1,
    eEnd_Leaving = 2,
  };

  _ISMGSceneInitData m_SceneInitData;
  EndState m_nIsEnd = eEnd_Playing;
  int m_nOKResponsePlayed = 0;
  int m_nIsComplete = 0;
  int m_nAchievementChecked = 0;
  int m_nArrowHintOn = 1;
  std::string m_sGameBasePath;
  int m_nHaltInputCount = 0;
  int m_nActiveEffectCount = 0;
  int m_nCurrentStep = -1;
  int m_nLastChoice = 0;
  int m_nChoiceCount = 0;
  std::vector<CommonControlInfo*> m_nStepControlList;
  std::vector<AnimationControlInfo*> m_nStepAnimationInfoList;
  std::vector<AudioControlInfo*> m_nStepAudioInfoList;
  std::vector<TextInfo*> m_nStepTextInfoList;
  std::vector<CommonControlInfo*> m_nStepActiveControlList;
  std::vector<AnimationControlInfo*> m_nStepNeedIdAnimList;
  std::vector<ContainerInfo*> m_nStepContainerInfoList;
  std::vector<CommonControlInfo*> m_nResponseAudioList;
  AudioSequencer m_AudioSequencer;

 private:
  AnimationControlInfo* animationOf(CommonControlInfo const* control) const;
  AudioControlInfo* audioOf(CommonControlInfo const* control) const;
  TextInfo* textOf(CommonControlInfo const* control) const;
  _XUIOBJ* elementOf(CommonControlInfo const* control) const;
  int containerPreTriggers(CommonControlInfo const* control) const;
  bool isDone(CommonControlInfo const* control) const { return control->m_nState == 3; }
};

}  // namespace IStage
