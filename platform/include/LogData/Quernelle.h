/*
 * Builds usage-log records whose content is set entirely in their constructors: each class hands
 * its record name to CLogData, directly or through CAnswerRecord, and adds its values in a fixed
 * order. Fields are stored without labels, so a value is known only by its position, and
 * reordering the AddField calls changes what a record means. A built record is passed to
 * CLogFile::Append, which writes it as one line.
 */
#pragma once
#include <cstdint>
#include <string>

#include "CLogData.h"

// The usage-log record classes of the device.
namespace LogData {
namespace Quernelle {

class CTitleStart : public CLogData {
 public:
  CTitleStart(unsigned long productId, const std::string& partNumber, const std::string& packageVersion,
              unsigned char flag)
      : CLogData("TitleStart") {
    AddField(productId);
    AddField(partNumber);
    AddField(packageVersion);
    // Stored as a decimal number: a flag of 1 becomes the text "1", not the character with code 1.
    AddField(static_cast<int>(flag));
  }
};

class CTitleExit : public CLogData {
 public:
  explicit CTitleExit(unsigned char reason) : CLogData("TitleExit") { AddField(static_cast<int>(reason)); }
};

class CGameStart : public CLogData {
 public:
  explicit CGameStart(const std::string& gameId) : CLogData("GameStart") { AddField(gameId); }
};

class CGameExit : public CLogData {
 public:
  // Has no fields; the game id stands only in the GameStart record.
  CGameExit() : CLogData("GameExit") {}
};

class CGameAreaStart : public CLogData {
 public:
  explicit CGameAreaStart(const std::string& areaId) : CLogData("GameAreaStart") { AddField(areaId); }
};

class CGameAreaExit : public CLogData {
 public:
  CGameAreaExit() : CLogData("GameAreaExit") {}
};

class CActivityStart : public CLogData {
 public:
  CActivityStart(const std::string& activity, const std::string& mode, const std::string& level)
      : CLogData("ActivityStart") {
    AddField(activity);
    AddField(mode);
    AddField(level);
  }
};

class CActivityExit : public CLogData {
 public:
  // The score is signed, so a score of -5 with reason 2 gives the fields "-5" and "2".
  CActivityExit(long score, unsigned char reason) : CLogData("ActivityExit") {
    AddField(score);
    AddField(static_cast<int>(reason));
  }
};

class CCyoStart : public CLogData {
 public:
  CCyoStart(const std::string& id, const std::string& sublevel) : CLogData("CyoStart") {
    AddField(id);
    AddField(sublevel);
  }
};

class CCyoExit : public CLogData {
 public:
  // Repeats the id and sublevel of CyoStart, in the same order, whereas GameExit and TutorialExit
  // carry no id.
  CCyoExit(const std::string& id, const std::string& sublevel) : CLogData("CyoExit") {
    AddField(id);
    AddField(sublevel);
  }
};

class CLevelUp : public CLogData {
 public:
  explicit CLevelUp(const std::string& level) : CLogData("LevelUp") { AddField(level); }
};

class CLevelDown : public CLogData {
 public:
  explicit CLevelDown(const std::string& level) : CLogData("LevelDown") { AddField(level); }
};

class CTutorialStart : public CLogData {
 public:
  explicit CTutorialStart(const std::string& id) : CLogData("TutorialStart") { AddField(id); }
};

class CTutorialExit : public CLogData {
 public:
  CTutorialExit() : CLogData("TutorialExit") {}
};

class CAchievementEarned : public CLogData {
 public:
  // An unsigned short id, 0 to 65535, fits in an int without loss.
  explicit CAchievementEarned(unsigned short id) : CLogData("AchievementEarned") { AddField(static_cast<int>(id)); }
};

class CHintRequest : public CLogData {
 public:
  CHintRequest(unsigned long questionId, const std::string& params) : CLogData("HintRequest") {
    AddField(questionId);
    AddField(params);
  }
};

// Answers: question id, parameters and answer; the timed forms add the time.
class CAnswerRecord : public CLogData {
 protected:
  // The derived class supplies the name, so the kinds of answer differ by record name while their
  // first three fields keep the same layout.
  CAnswerRecord(const char* name, unsigned long questionId, const std::string& params, const std::string& answer)
      : CLogData(name) {
    AddField(questionId);
    AddField(params);
    AddField(answer);
  }
  // Must run after the base constructor, as it does in the derived constructor bodies, so that the
  // time comes fourth: question 12, "3+4", "7" and time 850 give "12", "3+4", "7", "850".
  void AddTime(unsigned long time) { AddField(time); }
};

class CCorrectAnswer : public CAnswerRecord {
 public:
  CCorrectAnswer(unsigned long q, const std::string& p, const std::string& a)
      : CAnswerRecord("CorrectAnswer", q, p, a) {}
};

class CWrongAnswer : public CAnswerRecord {
 public:
  CWrongAnswer(unsigned long q, const std::string& p, const std::string& a) : CAnswerRecord("WrongAnswer", q, p, a) {}
};

class CSemiCorrectAnswer : public CAnswerRecord {
 public:
  CSemiCorrectAnswer(unsigned long q, const std::string& p, const std::string& a)
      : CAnswerRecord("SemiCorrectAnswer", q, p, a) {}
};

class CCorrectAnswerTimed : public CAnswerRecord {
 public:
  CCorrectAnswerTimed(unsigned long q, const std::string& p, const std::string& a, unsigned long time)
      : CAnswerRecord("CorrectAnswerTimed", q, p, a) {
    AddTime(time);
  }
};

class CWrongAnswerTimed : public CAnswerRecord {
 public:
  // The time is limited to 0 to 65535 here, while CCorrectAnswerTimed takes an unsigned long.
  CWrongAnswerTimed(unsigned long q, const std::string& p, const std::string& a, unsigned short time)
      : CAnswerRecord("WrongAnswerTimed", q, p, a) {
    AddTime(time);
  }
};

class CSemiCorrectAnswerTimed : public CAnswerRecord {
 public:
  CSemiCorrectAnswerTimed(unsigned long q, const std::string& p, const std::string& a, unsigned short time)
      : CAnswerRecord("SemiCorrectAnswerTimed", q, p, a) {
    AddTime(time);
  }
};

}  // namespace Quernelle
}  // namespace LogData
