#pragma once
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "IStage/Core/ISMonitorRecords.h"
#include "IStage/Core/ISSMonitorInterface.h"
#include "IStage/Data/ISStageTypes.h"

class TiXmlDocument;
class TiXmlElement;

namespace IStage {

class ISSpreadActivity;
class SpreadData;

// How the monitor judged one drop container of a word-order question: the
// answer id it holds (-1 when empty) and 1 when that answer is right.
struct ShakeDragAnswerResult {
  int m_nAnswerId;
  int m_nIsRight;
};

// The runtime of the one open spread: its records, the current page, reading
// mode and level, the page's controls, delayed triggers, activity, branches
// and page turns. Elements and the HUD talk to it through OnNotify; the
// engine's frame calls updateWaitingControls. The step-by-step mini-game
// monitor derives from it.
//
// Loading and the page lookups live in ISSpreadMonitor.cpp; the control
// machinery (triggers, waits, HUD commands, branches, stopping) in
// ISSpreadMonitorControls.cpp.
class ISSpreadMonitor : public ISSMonitorInterface {
 public:
  ISSpreadMonitor();
  ~ISSpreadMonitor() override;
  ISSpreadMonitor(const ISSpreadMonitor&) = delete;
  ISSpreadMonitor& operator=(const ISSpreadMonitor&) = delete;

  // Slots 0 to 16.
  int Load(std::string const& book, int spread, int page) override;
  int Unload() override;
  int TriggerEnterSceneControls() override;
  int OnNotify(ISMonitorNotify* notify) override;
  int bindTargetObject(_XUIOBJ* target) override;
  _XUIOBJ* getTargetObject() const override;
  void updateWaitingControls(int ms) override;
  std::vector<AnimationControlInfo*>& GetAnimationInfoTank() override;
  std::vector<TextInfo*>& GetTextInfoTank() override;
  std::vector<AudioControlInfo*> const& GetAudioInfoTank() const override;
  std::vector<ContainerInfo*>& GetContainerInfoTank() override;
  std::vector<VDInfo*>& GetVDInfoTank() override;
  std::vector<TextInfo*>& GetVDTextTank() override;
  int IsEnd() const override;
  int IsInActivity() const override;
  int GetCurrentLevel() const override;
  int GetPageId() const override;
  SpreadResourceData const* GetSpreadResource() const override {
    return m_nSpreadId == -1 ? nullptr : &m_nSpreadResource;
  }

  // Slots 19 to 31.
  virtual int LoadMiniGameIntro(int index);
  virtual int LoadMiniGameOutro();
  virtual int stopWaitingControls();
  virtual int stopCurActiveControls(int keepMusic);
  virtual int stopAllControls();
  virtual int playAmbiAudio();
  virtual std::vector<TextInfo*>& GetTextTankForTextButton();
  virtual int GetSpreadId() const;
  virtual int GetTotalPageNum() const;
  virtual READ_MODE GetReadMode() const;
  virtual int SetLevel(LEVEL_ID level);
  virtual int SetPageId(int page);
  virtual int SetReadMode(READ_MODE mode, int notify);
  // Whether the page holds an end-of-book activity.
  virtual int hasEOB(int page) const;

  // Reading mode, level and page changes.
  void onReadModeChanged();
  void onLevelChanged();
  void reInit();

  // Loads the intro and outro spread of a "MiniGame" entry and shows page 1
  // (intro) or page 2; nothing for an index outside the entries.
  void loadMiniGameXml(int index, int intro);
  // The reading of it alone, from the game folder.
  void readMiniGameSpread(int index);

  // The book description (once per monitor) and a spread's description path,
  // from the spreads the description lists as it was read.
  void loadBookConfig(const std::string& book);
  std::string getSpreadXmlPath(int spread);
  // Whether the book description was read.
  bool hasBookConfig() const { return m_nNeedLoadBookConfig == 0; }

  // The spread description reader.
  void loadSceneInitData(const TiXmlElement* root);
  void loadPageInfo(const TiXmlElement* page);
  CommonControlInfo* createCommonInfoForControl(const TiXmlElement* control, int pageId, int level);
  void createTypeInfoForControl(const TiXmlElement* control, CommonControlInfo* info);
  int createAudioControlsForClue(std::string file, const CommonControlInfo* clue, int position);
  void loadAllPageInfoFromXML(int spread, int page);
  void unloadPageInfo();

  // Loading a spread: the compiled twin when it reads, else the XML.
  void loadSpreadXml(const std::string& path);
  // The XML walk alone: false (traced) when the description does not load.
  bool readSpreadXml(const std::string& path);
  // Copies of every record, as a compiled file holds them.
  void exportSpreadData(SpreadData& data) const;
  int loadSpreadBin(const std::string& path);

  // What the reader refuses in the title as it reads a spread (the rules the
  // title check applies by reading the spread through this reader): each
  // fault is told once as "FILE:LINE: what" and kept in m_nTitleFaults.
  void titleFault(const std::string& file, int line, const std::string& what);
  // A branch page's lists, one entry a choice; the choices kept are those
  // with a label and a way, as many as the box holds.
  void checkBranchLists(const TiXmlElement* element, PageInfo* page);
  // A page with words at some reading level has words at every level.
  void checkLevelWords(const TiXmlElement* page);
  // An activity's id and its questions' ids within what the save file keeps.
  void checkSaveIds(const TiXmlElement* activity);
  // An animation of a page and the frame it names; the line is 0 when read
  // from the compiled twin.
  struct PageAnimation {
    int page;
    int animation;
    std::string frame;
    int line;
    int type = 0;
    std::string source;
  };
  // The animations of a spread's pages outside activities (whose popups
  // hold their frames), from its description or its records.
  std::vector<PageAnimation> pageAnimations(const TiXmlElement* spread) const;
  std::vector<PageAnimation> pageAnimationsOfRecords() const;
  // Each frame an animation names is where the player looks it up: the
  // spread scene's timeline for a story animation (and a story spread's
  // outro), else the look of the scene's element it plays. The faults, each
  // "what" at its animation's line.
  std::vector<std::pair<int, std::string>> frameFaults(const std::vector<PageAnimation>& animations) const;
  void checkSceneFrames(const TiXmlElement* spread);
  // Whether an animation read from the compiled twin names a frame that is
  // not there.
  bool frameMissing() const;
  // Each page a story animation shows has its own pictures at its frame:
  // the faults found, each at its picture's line in the spread scene, none
  // when the scene does not read.
  std::vector<std::pair<int, std::string>> pictureFaults(const std::vector<PageAnimation>& pages) const;
  void checkPagePictures(const std::vector<PageAnimation>& pages);
  // The scene object of the spread scene, in `document`; null when there is
  // none to look in.
  const TiXmlElement* spreadSceneNode(TiXmlDocument& document) const;
  // The spread's game entries, none on a page the reader passes forward to
  // go on (a branch page, the book's last page).
  void checkGameEntries();
  int lastSpreadOfBook() const;
  void postLoad();
  void intiNeedIdAnimNode();
  void initNeedIdTextNode();
  void initClueVisual();

  // Page lookups.
  int getNextPageId(int page) const;
  int getNextPageId();
  int getPrePageId();
  int checkIfEndPageAllowAccess(int index) const;
  int hasNextPage() const;
  int hasPrePage() const;
  int HasNextSpread() const;
  int HasPreSpread() const;
  int GotoPage(int page);

  // Branches and control lookup.
  CommonControlInfo* findInfoNode(int id, CONTROL_TYPE kind);
  void initBranchInfo(std::string& ids);
  void reInitBranchInfo();
  void showBranchPopup();
  int getMinigameId(int spread, int page);
  int hasMiniGameOnCurrentPage();
  // 1 when the next-page command enters the current page's mini-game
  // instead of turning the page.
  int nextPageEntersMiniGame();
  int hasStoryTextOnCurrentPage();

  // Controls and triggers.
  int triggerControl(CommonControlInfo* control, CONTROL_USAGE_FLAG* flags);
  int activeAnimation(CommonControlInfo* control);
  int activeAudio(CommonControlInfo* control);
  int activeText(CommonControlInfo* control);
  void checkAndActiveControls(CommonControlInfo* source);
  int isControlTrigger(CommonControlInfo* control, int id, CONTROL_TYPE kind);
  int isControlReadyToBeTriggered(CommonControlInfo* control);
  int isTriggerAbleToActive(CommonControlInfo* control);
  int shouldControlWait(CommonControlInfo* control, int index);
  CommonControlInfo* getNextControlIdAsTrigger(CommonControlInfo* control);

  // HUD commands.
  void onRecieveHUDNotify(HUD_COMMAND command, int value);

  // Stopping controls, end reports and the reader's recording.
  int stopControl(CommonControlInfo* control);
  void stopControlRelateToTrigger(CommonControlInfo* control);
  int stopAmbiAudio();
  int checkIfHasRecordOnCurPage();
  void rePlayStoryContent();

  // Activity flow: the offer and the beginning, the question's controls,
  // answers and responses, the next question, the end and the reader's stop
  // (ISSpreadMonitorActivityFlow.cpp); the answer boxes, drop containers, the
  // records elements bind to and the completion records
  // (ISSpreadMonitorActivityAnswers.cpp).
  void onActivityNotify(ISMonitorNotify* notify);
  void playActivityIntro();
  int playQuestionFirstVO();
  // The question's words lit as its opening sound says them: each story
  // text of the question that carries word times.
  void lightQuestionWords();
  int playActivityQuestion(int id, CONTROL_TYPE kind);
  int playActivityAnswerResponse(int id, CONTROL_TYPE kind);
  void updateActivityControls(int id, CONTROL_TYPE kind);
  CommonControlInfo* getActivityAnswerTrigger(CommonControlInfo* confirm);
  void goNextQuestion();
  int killActivity();
  void stopActivityByUser(int restart);
  void replayQuestionVO();
  void replayCurVD();
  void playActivityOutro();
  void resetActivityOutro();
  void playActivityMusic();
  virtual void SetContainerAnswer(int containerId, int answerId);
  virtual std::vector<ShakeDragAnswerResult> GetAnswerResultTank();
  virtual int IsContainerEmpty(int containerId) const;
  int IsActivityEnable() const;
  int isQuestionValid(const std::vector<CommonControlInfo*>& controls) const;
  virtual std::vector<TextInfo*>& GetActivitySelectionTextTank();
  void checkForSISICompletionRecord(CommonControlInfo* control, int press);
  void checkForVDCompletionRecord(CommonControlInfo* control, int press);

  // --- controls (shared lookups and starts) ---
  bool isOnPage(CommonControlInfo const* control) const;
  AnimationControlInfo* animationOf(CommonControlInfo const* control) const;
  AudioControlInfo* audioOf(CommonControlInfo const* control) const;
  TextInfo* textOf(CommonControlInfo const* control) const;
  PageInfo* pageRecord(int page) const;
  int questionType() const;
  void addActive(CommonControlInfo* control);
  bool activeMusicPlaying() const;
  void waitOrTrigger(CommonControlInfo* control, int index);
  int playElementAnimation(CommonControlInfo* control, AnimationControlInfo* record);
  int playSceneTimeline(CommonControlInfo* control, AnimationControlInfo* record, _XUIOBJ* scene, bool reportFailure);
  void startClueControls(AnimationControlInfo const* record);
  _XUIOBJ* findSisiWord(_XUIOBJ* story, TextInfo const* record);
  int playSisiText(CommonControlInfo* control, TextInfo* record);
  int highlightText(CommonControlInfo* control, TextInfo* record);
  static bool isActiveText(_XUIOBJ* object);
  bool leaveMiniGameFromOutro();
  MinigameInfo* currentMiniGame() const;
  void triggerChoicePageControls();
  std::vector<CommonControlInfo*> getOutroControls(int& none, int id, CONTROL_TYPE kind);
  CommonControlInfo* getOutroAnim();
  void resetOutroAnim();

  // --- HUD commands and branches ---
  void previousPage();
  void nextPage();
  bool needsChoice(int page) const;
  void endBookForReadToMe();
  void openBranchTarget(PageInfo* page);
  void nextSpread(int page, bool hadNextPage);
  void startPageActivity();
  void deviceShaken();
  void badgeClosed();
  void showPage(int page);
  PageInfo* branchPageRecord() const;
  void playBranchSound(AudioControlInfo* sound);
  void playChoiceSound(BranchSelection* choice);
  void branchPrompt();
  void branchChoice(int value);
  void branchContinue();
  // The way chosen on the branch page `page` goes into the reading path.
  void recordBranch(PageInfo const* page);
  void branchCancelled();

  // --- stopping, end reports and the recording ---
  template <class Match>
  void stopActive(Match match);
  bool narrationPending() const;
  void outroEnded(CommonControlInfo* control);
  std::string recordingPath() const;
  int shouldPlayRecordVONow(CommonControlInfo* control);
  void playRecordVO();
  void resetRecordVO();

  // --- the activity runtime, as the controls ask it ---
  int activityOnPage();
  int activityAnsweredRight();
  CommonControlInfo* activityControl(int id, CONTROL_TYPE kind);
  CommonControlInfo* activityHintSound();
  std::vector<CommonControlInfo*> activityRunningControls();
  void startActivity(int level);
  void updateActivityTimer(int ms);
  void endBadgePopup();
  void beginActivity();
  int activeAnswerAnimation(CommonControlInfo* control);
  int playShakeAndDragTimeline(CommonControlInfo* control, AnimationControlInfo* record);
  void closeAnswerBox(AnimationControlInfo* record);
  // --- activity flow helpers ---
  int startActivityControls(std::vector<CommonControlInfo*> const& controls, CONTROL_USAGE_FLAG flag);
  void emptyContainers();
  void showStoryText(_XUIOBJ* root, int show);
  ContainerInfo* containerRecord(int containerId);

  SpreadResourceData m_nSpreadResource;
  _XUIOBJ* m_pTargetObject = nullptr;
  int m_nPageId = 1;
  int m_nSpreadId = -1;
  int m_nPrevSpreadId = -1;
  int m_nMiniGameIndex = -1;
  int m_nNeedLoadBookConfig = 1;
  std::string m_sBookPath;
  int m_nSpreadCount = 0;
  // The book description's spreads that have an "Id", in its order.
  struct BookSpread {
    int id;
    std::string filePath;
    std::string name;
  };
  std::vector<BookSpread> m_bookSpreads;
  std::vector<PageInfo*> m_nPageInfoList;
  int m_nLevel = eLevel_1;
  int m_nReadMode = eReadMode_ReadWithMe;
  int m_nAutoTurnTime = 0;
  int m_nAutoTurnPending = 0;
  int m_nBranchPopupShown = 0;
  int m_nSpreadIdFromZero = 0;
  int m_nIsMiniGameSpread = 0;
  int m_nPageEndReached = 0;
  int m_nInActivity = 0;
  int m_nHasRecordOnPage = 1;
  int m_nBranchVOPlaying = 0;
  int m_nBranchChoiceVoiced = 0;
  int m_nPendingAnswerCount = 0;
  ISSpreadActivity* m_pActivity = nullptr;
  int m_nTotalPageNum = 0;
  std::vector<CommonControlInfo*> m_nControlList;
  // How many times the controls were unloaded: a notification whose handling
  // opened a spread (leaving a mini-game from its outro does) no longer
  // holds its control.
  unsigned m_nUnloadCount = 0;
  // Set while Load reads a new spread: the scene shown then is the previous
  // spread's, whose elements must not bind to the new records; the new
  // spread's scene binds its elements as it is built.
  bool m_bLoadingSpread = false;
  // Set while a mini-game's intro or outro spread replaces the page: what the
  // page being left reports as it stops is not about the controls loaded now.
  int m_nOpeningMiniGameSpread = 0;
  std::vector<AnimationControlInfo*> m_nAnimationInfoList;
  std::vector<AudioControlInfo*> m_nAudioInfoList;
  std::vector<TextInfo*> m_nTextInfoList;
  std::vector<VDInfo*> m_nVDInfoList;
  std::vector<ContainerInfo*> m_nContainerInfoList;
  CommonControlInfo* m_pRecordVOControl = nullptr;
  std::vector<MinigameInfo*> m_nMiniGameInfoList;
  std::vector<CommonControlInfo*> m_nActiveControlList;
  std::vector<WaitControlInfo*> m_nWaitControlList;
  std::vector<TextInfo*> m_nNeedIdTextList;
  std::vector<TextInfo*> m_nVDTextList;
  std::vector<TextInfo*> m_nSelectionTextList;
  std::vector<AnimationControlInfo*> m_nNeedIdAnimList;
  VDInfo* m_pPendingVDInfo = nullptr;
  CompletionRecord* m_pVDCompletion = nullptr;
  CompletionRecord* m_pSISICompletion = nullptr;
  std::vector<PageClueSetting*> m_nPageClueList;
  // The description being read, and the faults its reading found.
  std::string m_sReadingPath;
  std::vector<std::string> m_nTitleFaults;
};

// The class instance behind a handle of the framework class T is registered
// as, or null for null, another class or a handle without instance.
template <class T>
T* ISCastTo(_XUIOBJ* object) {
  return object ? T::FromHandle(object) : nullptr;
}

}  // namespace IStage
