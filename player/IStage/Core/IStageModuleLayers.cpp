// The module's layer navigation over the main canvas's navigation slots.
#include "IStage/Core/IStageModule.h"
#include "IStage/Core/ISStageTypes.h"

namespace IStage {

std::int32_t IStageModule::ISNavigateNewPage(int, ISSceneInitData*) { return 0; }
std::int32_t IStageModule::ISNavigateForward(int, ISSceneInitData*) { return 0; }
std::int32_t IStageModule::ISNavigateBack(int) { return 0; }
std::int32_t IStageModule::ISNavigateOneByOne(int, ISSceneInitData*) { return 0; }
_XUIOBJ* IStageModule::ISCurrentScene(int) { return nullptr; }
int IStageModule::ISInTransition(int) { return 0; }
std::int32_t IStageModule::ISLoadLoadingPage(int, ISSceneInitData*, ISSceneInitData*) { return kISFail; }
std::int32_t IStageModule::ISLoadFirstScene(int, ISSceneInitData*) { return kISFail; }
std::int32_t IStageModule::CreateLayerRoots(std::string const&, std::string const&) { return kISFail; }

}  // namespace IStage
