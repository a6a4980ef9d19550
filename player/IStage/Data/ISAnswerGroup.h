#pragma once
#include <cstdint>

namespace IStage {

// One first answer of an activity run, as levelling counts it.
struct AnswerGroup {
  std::int32_t m_nResult;      // 1 right, 2 wrong
  std::int32_t m_nQuestionId;  // the question's id
  std::int32_t m_nAnswerType;  // 0 right, 2 wrong, 4 wrong of the first kind
};

}  // namespace IStage
