/*
 * Keeps the one installed mini-game factory in a file-local pointer that Install overwrites and
 * Installed returns.
 */
#include "IStage/Elements/ISMiniGameFactory.h"

namespace IStage {

namespace {
ISMiniGameFactory* gInstalled = nullptr;
}  // namespace

void ISMiniGameFactory::Install(ISMiniGameFactory* factory) { gInstalled = factory; }

ISMiniGameFactory* ISMiniGameFactory::Installed() { return gInstalled; }

}  // namespace IStage
