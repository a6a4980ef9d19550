#pragma once
#include <cstdint>

namespace IStage {

// The process-wide letter-highlight colours of the word element (bytes R, G,
// B, A), set at book start from "Root.SISIColorWhite" and
// "Root.SISIColorBlack". The word element class derives from this, so they
// are ISActiveText::m_nSISIColorWhite and ISActiveText::m_nSISIColorBlack.
struct ISActiveTextColors {
  static constexpr std::uint32_t kDefaultSISIColor = 0xFF228B22u;
  static std::uint32_t m_nSISIColorWhite;
  static std::uint32_t m_nSISIColorBlack;
};

}  // namespace IStage
