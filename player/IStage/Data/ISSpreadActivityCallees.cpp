/*
 * Defines the activity call table, unfilled, and the default level names.
 */
#include "IStage/Data/ISSpreadActivityCallees.h"

namespace IStage {
ISActivityCalls GActivityCalls;

char const* StrLevelToString[4] = {"", "2.0", "3.0", "4.0"};
}  // namespace IStage
