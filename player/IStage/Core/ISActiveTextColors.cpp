/*
 * Defines the two shared highlight colours, which both start at the same default.
 */
#include "IStage/Core/ISActiveTextColors.h"

namespace IStage {

std::uint32_t ISActiveTextColors::m_nSISIColorWhite = ISActiveTextColors::kDefaultSISIColor;
std::uint32_t ISActiveTextColors::m_nSISIColorBlack = ISActiveTextColors::kDefaultSISIColor;

}  // namespace IStage
