#pragma once
#include <string>

namespace IStage {

// One delayed trigger of the spread monitor: the control at m_nControlIndex
// of its control list (-1: the activity's hint sound) starts once m_nElapsed
// reaches m_nDelay.
struct WaitControlInfo {
  int m_nDelay = 0;
  int m_nElapsed = 0;
  int m_nControlIndex = -1;
};

// A "MiniGame" entry of the book description.
struct MinigameInfo {
  int m_nIndex = 0;
  int m_nSpreadId = -1;
  int m_nPageId = -1;
  std::string m_sName;
  std::string m_sFilePath;
  int m_nPlayed = 0;
  int m_nLine = 0;  // of the entry in the book description
  // 1 when the entry stands on a page the reader passes forward to go on,
  // which then turns without entering the game.
  int m_nOnPassedPage = 0;
};

// A completion the monitor waits for: a visual-dictionary box or a SISI
// highlight whose text is named.
struct CompletionRecord {
  int m_nPending = 0;
  std::string m_sTextName;
};

// Thrown inside a notification that opened another spread or started or
// left a mini-game; only the monitor's OnNotify catches it.
class MsgOnNotifyEnd {
 public:
  std::string m_sMessage;
};

}  // namespace IStage
