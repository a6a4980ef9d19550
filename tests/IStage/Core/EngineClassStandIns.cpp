// The engine core's tests run without the libraries above the core: this
// program registers a stand-in for each element class of the page elements
// and the HUDs that the engine's start and the tests' scenes name, on its
// base, handling nothing itself (so it behaves as its base). A test that
// needs more of one puts its own stand-in in its place (ISSetClassGlue).
#include <cstddef>
#include <utility>

#include "IStage/Core/IStageClassTable.h"
#include "Xui/Core/XuiObjectImplBase.h"

namespace {

struct StandInName {
  char const* mName;
  char const* mBaseName;
};

constexpr StandInName kStandIns[] = {
    {"ISBaseScene", "XuiScene"},
    {"ISScene", "ISBaseScene"},
    {"ISCamera", "XuiControl"},
    {"ISMediaText", "XuiLabel"},
    {"ISActiveText", "XuiLabel"},
    {"ISTouchAnimation", "XuiButton"},
    {"ISAnimation", "XuiControl"},
    {"ISDragableImage", "XuiDragableItem"},
    {"ISDragableContainer", "XuiDragableContainer"},
    {"ISCircleSlider", "XuiSlider"},
    {"ISSFXControl", "XuiControl"},
    {"ISAutoButton", "XuiButton"},
    {"ISButton", "XuiButton"},
    {"ISDynamicVisualScene", "XuiScene"},
    {"ISMiniGameScene", "ISBaseScene"},
    {"ISAutoNavigateScene", "XuiScene"},
    {"ISRootPopupScene", "XuiScene"},
    {"ISMessageBox", "XuiMessageBox"},
    {"ISActivityMessageBox", "XuiMessageBox"},
    {"ISShakeAndDrag", "XuiMessageBox"},
    {"ISRewardPage", "ISMessageBox"},
    {"ISShakeHint", "ISMessageBox"},
    {"ISRewardScene", "ISScene"},
    {"ISGlossaryManager", "ISScene"},
    {"ISSortedRenderGroup", "XuiRadioGroup"},
    {"ISAccelerometer", "XuiControl"},
    {"ISCollisionData", "XuiElement"},
    {"ISCharacter", "ISTouchAnimation"},
    {"ISSoundSequence", "XuiSoundXAudio"},
    {"StoryloomHUD", "XuiScene"},
    {"StoryloomHUD_Mini", "XuiScene"},
    {"MiniGameHUD", "XuiScene"},
    {"ActivityHUD", "XuiScene"},
};
constexpr std::size_t kCount = sizeof(kStandIns) / sizeof(kStandIns[0]);

// One class per name, each with a handle of its own.
template <std::size_t N>
struct StandInClass : XuiObjectImplBase<StandInClass<N>> {
  static std::int32_t DispatchMessage(StandInClass*, XUIMessage*) { return 0; }
};

template <std::size_t... N>
void AddAll(std::index_sequence<N...>) {
  (IStage::IStageClassTable::Engine().Add(StandInClass<N>::BuiltInClass(kStandIns[N].mName, kStandIns[N].mBaseName)),
   ...);
}

struct StandIns {
  StandIns() { AddAll(std::make_index_sequence<kCount>()); }
} const kAddedStandIns;

}  // namespace
