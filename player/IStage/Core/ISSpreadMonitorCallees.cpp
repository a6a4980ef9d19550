/*
 * Gives the shared call table its storage, filled with the defaults.
 */
#include "IStage/Core/ISSpreadMonitorCallees.h"

namespace IStage {
ISMonitorCalls GMonitorCalls;
}  // namespace IStage
