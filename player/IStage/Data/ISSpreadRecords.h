#pragma once
// The records of one spread: pages with their branch choices, controls and
// their kind records, clues, visual-dictionary entries, drop containers and
// activities with their questions. Plain structures; every pointer a record
// holds is owned by it (IStage::SpreadData frees them). -1 in an id or index
// means none.
#include <cstdint>
#include <string>
#include <vector>

namespace IStage {

typedef std::vector<std::int32_t> NumberList;

struct SpreadResourceData {
  std::string m_sPath0;  // the spread's folder
  std::string m_sXuiFile;
  std::string m_sXuiSkinFile;
  std::string m_sAudioFolderPath;  // ends in '/'
  std::string m_sSisiAudioPoolPath;
  std::string m_sPath5;  // scene file of the loading scene
  std::string m_sPath6;  // its skin file
};

struct TriggerInfo {
  std::int32_t m_nId = 0;
  std::int32_t m_nControlType = 0;
};

struct AnimationControlInfo {
  std::int32_t m_nId = -1;
  std::string m_sSourceName;
  std::string m_sStartFrameLabel;  // empty: nothing to play
  std::int32_t m_nInstanceId = -1;
};

struct AudioControlInfo {
  std::int32_t m_nId = -1;
  std::string m_sFilePath;  // relative to the spread's audio folder
  std::string m_sAuxName;
  std::int32_t m_nVolume = 255;
  std::int32_t m_nPlayingId = -1;
};

struct TextInfo {
  std::int32_t m_nId = -1;
  std::string m_sContent;
  std::string m_sTimeParam;
  std::string m_sSourceName;
  NumberList m_nSubIdList;
  std::int32_t m_nLinkedId = -1;
};

struct ContainerInfo {
  std::int32_t m_nId = -1;
  std::string m_sPositionKey;
  NumberList m_nCorrectIdList;
  std::int32_t m_nIsEmpty = 1;
  std::int32_t m_nAnswerId = -1;
};

struct CommonControlInfo {
  std::int32_t m_nId = 0;
  std::int32_t m_nPageId = 0;
  std::int32_t m_nLevel = 0;
  std::int32_t m_nControlType = -1;
  std::int32_t m_nSubType = 0;
  std::int32_t m_nTriggerType = 0;
  std::int32_t m_nState = 0;  // 0 idle, 1 waiting for its delay, 2 active, 3 done
  std::int32_t m_nDelayTime = 0;
  std::vector<TriggerInfo*> m_nPreTriggerList;
  std::int32_t m_nReadModeRelate = 0;
  std::int32_t m_nRecordRelate = 0;
  std::int32_t m_nTriggerReady = 0;
  std::int32_t m_nInfoIndex = 0;  // index into the kind list of m_nControlType
  std::uint32_t m_nUsageFlags = 0;
};

struct BranchSelection {
  std::int32_t m_nChoiceSpreadId = -1;
  std::int32_t m_nChoicePageId = -1;
  std::string m_sChoiceText;
  std::string m_sChoicePicture;
  std::int32_t m_nAudioIndex = -1;  // next choice sound to play
  std::vector<AudioControlInfo*> m_nAudioList;
};

struct PageInfo {
  std::int32_t m_nType = 0;  // 0 plain, 1 branch page, 2 to 4 a list of spread ids
  std::int32_t m_nNextSpreadId = -1;
  std::int32_t m_nNextPageId = -1;
  std::string m_sPromptText;
  AudioControlInfo* m_pPromptAudio = nullptr;
  std::vector<BranchSelection*> m_nSelectionList;
  NumberList m_nSpreadIdList;
  std::string m_sSpreadIds;
};

struct VDInfo {
  std::int32_t m_nId = -1;
  AnimationControlInfo* m_pAnimation = nullptr;
  TextInfo* m_pWordText = nullptr;
  TextInfo* m_pSentenceText = nullptr;
};

struct ClueSetting {
  std::string m_sVisual;
  NumberList m_nClueIdList;
  NumberList m_nAudioIdList;  // positions in the spread's control list
};

struct PageClueSetting {
  std::int32_t m_nPageId = -1;
  std::string m_sSourceName;
  std::vector<ClueSetting*> m_nClueList;
};

struct Question {
  std::int32_t m_nId = -1;
  std::int32_t m_nType = 0;
  std::vector<CommonControlInfo*> m_nQuestionControls;
  std::vector<CommonControlInfo*> m_nAnswerControls;
  std::vector<CommonControlInfo*> m_nHintControls;
};

struct ActivityInfo {
  std::int32_t m_nPageId = -1;
  std::int32_t m_nLevel = -1;
  std::int32_t m_nProgressIndex = -1;
  CommonControlInfo* m_pControl = nullptr;
  std::int32_t m_nReserved4 = -1;
  std::int32_t m_nSetIndex = -1;
  std::vector<Question*> m_nQuestionSet;   // this run's questions, in asking order
  std::vector<Question*> m_nQuestionList;  // all questions, as authored
  std::int32_t m_nId = -1;
};

}  // namespace IStage
