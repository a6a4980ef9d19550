// A branch page's selection box and its commands (prompt, choice, confirm,
// cancel), and the small page lookups of mini-games and story texts.
#include <string>
#include <vector>

#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/ISSpreadMonitorCallees.h"
#include "IStage/Core/ISSpreadMonitorKinds.h"
#include "IStage/Core/IStageApiSnd.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/TitleArchiver.h"

namespace IStage {

namespace {
constexpr int kMinChoices = 2;
constexpr int kMaxChoices = 4;
}  // namespace

// On a mini-game spread the number asked for is the size of the page list, so with five pages it
// is 5 whatever page is current. Elsewhere it is the current page.
PageInfo* ISSpreadMonitor::branchPageRecord() const {
  return pageRecord(m_nIsMiniGameSpread ? static_cast<int>(m_nPageInfoList.size()) : m_nPageId);
}

// Null is accepted, so callers can pass an optional sound unchecked. The instance id is kept in
// the sound itself, where playingSound finds it later; -1 there means nothing plays.
void ISSpreadMonitor::playBranchSound(AudioControlInfo* sound) {
  if (!sound) return;
  const std::string path = m_sBookPath + "Sounds" + "/" + sound->m_sFilePath;
  ISSndPlayPayload request;
  request.dwCallerId = kBranchSoundCaller;
  request.nVolume = sound->m_nVolume;
  request.hObj = m_pTargetObject;
  sound->m_nPlayingId = ISSnd_PlaySpeech(path.c_str(), &request);
}

// The choice's sound at its index; the index moves on and wraps.
void ISSpreadMonitor::playChoiceSound(BranchSelection* choice) {
  const int count = static_cast<int>(choice->m_nAudioList.size());
  if (count == 0) return;
  // An index left outside the list starts again at the first sound, so the read below stays in
  // range.
  if (choice->m_nAudioIndex < 0 || choice->m_nAudioIndex >= count) choice->m_nAudioIndex = 0;
  playBranchSound(choice->m_nAudioList[choice->m_nAudioIndex]);
  // With three sounds, playing index 2 moves the index back to 0. The early return for an empty
  // list also keeps this division from having a zero count.
  choice->m_nAudioIndex = (choice->m_nAudioIndex + 1) % count;
}

void ISSpreadMonitor::showBranchPopup() {
  if (m_nBranchPopupShown) return;
  PageInfo* page = branchPageRecord();
  if (!page) return;
  // Set only once the page is found, so a failed lookup does not block a later attempt.
  // branchCancelled clears it again.
  m_nBranchPopupShown = 1;
  m_nBranchChoiceVoiced = 0;
  ISSpreadBranchSelectionParams params;
  params.szMessage = page->m_sPromptText.c_str();
  for (char const*& button : params.szButtons) button = "OK";
  params.nChoiceCount = static_cast<int>(page->m_nSelectionList.size());
  // A null choice still adds two empty strings, which keeps pictures and texts at the same
  // positions as the selection list that branchChoice indexes.
  for (BranchSelection* choice : page->m_nSelectionList) {
    params.pictures.push_back(choice ? choice->m_sChoicePicture : std::string());
    params.texts.push_back(choice ? choice->m_sChoiceText : std::string());
  }
  params.nPictureAndTextCount = params.nChoiceCount;
  if (params.nChoiceCount >= kMinChoices && params.nChoiceCount <= kMaxChoices)
    GMonitorCalls.MessageBox_Branch(&params);
}

void ISSpreadMonitor::branchPrompt() {
  if (PageInfo* page = branchPageRecord()) playBranchSound(page->m_pPromptAudio);
}

// The first playing sound of a choice's list, with its position.
static int playingSound(BranchSelection const* choice) {
  for (std::size_t i = 0; i < choice->m_nAudioList.size(); ++i)
    if (choice->m_nAudioList[i] && choice->m_nAudioList[i]->m_nPlayingId != -1) return static_cast<int>(i);
  return -1;
}

// Takes the position in the page's selection list, starts that choice's voice and stores where it
// leads. The page is not turned here; branchContinue does that once the voice has run out.
void ISSpreadMonitor::branchChoice(int value) {
  PageInfo* page = branchPageRecord();
  if (!page) return;
  if (m_nBranchVOPlaying) {
    m_nBranchVOPlaying = 0;
    for (BranchSelection* choice : page->m_nSelectionList) {
      if (!choice) continue;
      const int i = playingSound(choice);
      // A voice already on the last sound of its list is left running with its id; an earlier one
      // is stopped and its id cleared, so playingSound no longer reports it.
      if (i < 0 || i == static_cast<int>(choice->m_nAudioList.size()) - 1) continue;
      ISSnd_Stop(choice->m_nAudioList[i]->m_nPlayingId, 0);
      choice->m_nAudioList[i]->m_nPlayingId = -1;
    }
  }
  // A choice the page does not have is ignored.
  if (value < 0 || value >= static_cast<int>(page->m_nSelectionList.size()) || !page->m_nSelectionList[value]) return;
  BranchSelection* choice = page->m_nSelectionList[value];
  playChoiceSound(choice);
  // The target must be stored before recordBranch, which reads the next spread from the page
  // record.
  page->m_nNextSpreadId = choice->m_nChoiceSpreadId;
  page->m_nNextPageId = choice->m_nChoicePageId;
  m_nBranchChoiceVoiced = 1;
  m_nBranchVOPlaying = 1;
  // Chosen is kept, while the choice's voice still plays.
  recordBranch(page);
}

void ISSpreadMonitor::recordBranch(PageInfo const* page) {
  std::vector<int> choices;
  // A missing choice is written as -1 so the others keep their positions.
  for (BranchSelection* choice : page->m_nSelectionList) choices.push_back(choice ? choice->m_nChoiceSpreadId : -1);
  // On a mini-game spread the choice is logged under the spread the reader will return to, not
  // under the mini-game's own.
  const int branchSpread = m_nIsMiniGameSpread ? GMonitorCalls.GetSpreadIdForMiniGameReturn() : m_nSpreadId;
  GetTitleArchiver()->data_of<ArchiveReadingPath>()->pushBranchSelectionInfo(
      branchSpread, page->m_nNextSpreadId, static_cast<int>(choices.size()), choices.data());
}

// Steps through the chosen voice, one call at a time. With two sounds, the first call finds sound
// 0 and starts sound 1; the second finds the last one, stops the controls and closes the box; the
// third finds nothing playing, records the branch and moves on.
void ISSpreadMonitor::branchContinue() {
  PageInfo* page = branchPageRecord();
  if (!page) return;
  if (m_nBranchVOPlaying) {
    m_nBranchVOPlaying = 0;
    for (BranchSelection* choice : page->m_nSelectionList) {
      if (!choice) continue;
      const int i = playingSound(choice);
      if (i < 0) continue;
      choice->m_nAudioList[i]->m_nPlayingId = -1;
      m_nBranchVOPlaying = 1;
      if (i != static_cast<int>(choice->m_nAudioList.size()) - 1) {
        playChoiceSound(choice);
        return;
      }
      stopAllControls();
      GMonitorCalls.Close(nullptr);
    }
    if (m_nBranchVOPlaying) return;
  }
  recordBranch(page);
  if (!m_nIsMiniGameSpread) {
    onRecieveHUDNotify(eHUD_NextPage, 0);
    return;
  }
  // Cleared only now, because branchPageRecord and recordBranch above both depend on the flag.
  m_nIsMiniGameSpread = 0;
  // A nonzero result ends the work here. On zero the game is marked as played and the exception
  // leaves the callers' remaining steps undone.
  if (GMonitorCalls.ExitMiniGame(IStage::eMiniGameExit_ToBranchSelect)) return;
  if (MinigameInfo* game = currentMiniGame()) game->m_nPlayed = 1;
  throw MsgOnNotifyEnd();
}

void ISSpreadMonitor::branchCancelled() {
  stopWaitingControls();
  if (PageInfo* page = branchPageRecord()) {
    if (page->m_pPromptAudio) {
      ISSnd_Stop(page->m_pPromptAudio->m_nPlayingId, 0);
      page->m_pPromptAudio->m_nPlayingId = -1;
    }
  }
  // With both flags cleared, showBranchPopup can open the box again and branchContinue no longer
  // waits for a voice.
  m_nBranchVOPlaying = 0;
  m_nBranchPopupShown = 0;
}

// Returns the position in the mini-game list, not a stored id; the first entry for the spread and
// page wins, and -1 means there is none.
int ISSpreadMonitor::getMinigameId(int spread, int page) {
  for (std::size_t i = 0; i < m_nMiniGameInfoList.size(); ++i) {
    MinigameInfo const* game = m_nMiniGameInfoList[i];
    if (game && game->m_nSpreadId == spread && game->m_nPageId == page) return static_cast<int>(i);
  }
  return -1;
}

int ISSpreadMonitor::hasMiniGameOnCurrentPage() {
  const int game = getMinigameId(m_nSpreadId, m_nPageId);
  // The test for -1 has to come first, since the result is used as an index.
  return game != -1 && !m_nMiniGameInfoList[game]->m_nOnPassedPage ? 1 : 0;
}

int ISSpreadMonitor::nextPageEntersMiniGame() {
  return m_nReadMode != eReadMode_ReadToMe && !ISCore_IsReadToMeEnable() && hasMiniGameOnCurrentPage() ? 1 : 0;
}

int ISSpreadMonitor::hasStoryTextOnCurrentPage() {
  for (CommonControlInfo* c : m_nControlList) {
    if (!isOnPage(c) || c->m_nControlType != eControlType_Text || c->m_nSubType != kTextStory) continue;
    TextInfo* record = textOf(c);
    if (record && !record->m_sTimeParam.empty()) return 1;
  }
  return 0;
}

}  // namespace IStage
