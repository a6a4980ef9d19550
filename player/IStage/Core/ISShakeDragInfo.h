#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace IStage {

// What the engine gives the word-order popup: the activity control it
// reports, the sentence, which of its words are dragged, and per answer
// container its id and the answer id of the matching drag word. Owned by the
// caller; the popup copies it.
struct ShakeDragInfo {
  std::int32_t m_nControlId = -1;
  std::string m_sText;
  std::vector<std::int32_t> m_nDragIndexList;
  std::vector<std::int32_t> m_nContainerIdList;
  std::vector<std::int32_t> m_nAnswerIdList;
};

}  // namespace IStage
