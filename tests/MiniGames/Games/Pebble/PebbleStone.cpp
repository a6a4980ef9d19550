#include "PebbleStone.h"

#include "IStage/Core/IStageClassTable.h"

namespace {
// The game registers its class, on its base, from its own folder.
IStage::ISClassRegistration const kClass(PebbleStone::BuiltInClass("PebbleStone", "XuiControl"));
}  // namespace
