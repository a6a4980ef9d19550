#pragma once
#include <cstdint>

namespace IStage {

// One first answer of an activity run, as levelling counts it.
struct AnswerGroup {
  std::int32_t m_nResult;      // 1 right, 2 wrong
  std::int32_t m_nQuestionId;  // the question's id
  std::int32_t m_nAnswerType;  // 0 right, 2 wrong, 4 wrong of the first kind
};

// The kinds of answer the monitor reports when it has judged the containers
// of a question itself.
enum ANSWER_TYPE : int {
  eAnswerType_Right = 0,
  eAnswerType_WrongFirstKind = 1,   // logged and recorded as answer type 4
  eAnswerType_WrongSecondKind = 2,  // logged and recorded as answer type 2
};

}  // namespace IStage
