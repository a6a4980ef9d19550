#include "IStage/Core/IStageClassTable.h"

#include <cstring>
#include <utility>

#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiObjectImplBase.h"

namespace {

struct RowName {
  char const* mName;
  char const* mBaseName;
};

constexpr RowName kRows[IStage::kISClassCount] = {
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
    {"StoryloomHUD", "XuiScene"},
    {"StoryloomHUD_Mini", "XuiScene"},
    {"MiniGameHUD", "XuiScene"},
    {"ActivityHUD", "XuiScene"},
    {"ISGlossaryManager", "ISScene"},
    {"ISCatchObjectVehicle", "XuiControl"},
    {"ISCatchObjectItemFrame", "XuiControl"},
    {"ISCatchObjectBlocker", "XuiControl"},
    {"ISThrumboScene", "ISMiniGameScene"},
    {"ISThrumboDriver", "XuiControl"},
    {"ISThrumboObject", "XuiControl"},
    {"ISThrumboVisualControl", "XuiControl"},
    {"ISThrumboGroup", "XuiRadioGroup"},
    {"ISCrateloftScene", "XuiScene"},
    {"ISPenguinCatchScene", "XuiScene"},
    {"ISBerryCatchScene", "XuiScene"},
    {"ISGantrixVehicle", "XuiControl"},
    {"ISGantrixScene", "XuiScene"},
    {"CatchObjectHUD", "MiniGameHUD"},
    {"ISSortedRenderGroup", "XuiRadioGroup"},
    {"ISAccelerometer", "XuiControl"},
    {"ISCollisionData", "XuiElement"},
    {"ISCharacter", "ISTouchAnimation"},
    {"HobrinMiniGameSequencer", "XuiElement"},
    {"ISSoundSequence", "XuiSoundXAudio"},
};

// One placeholder class per row, each with a handle of its own.
template <std::size_t N>
struct ISPlaceholderClass : XuiObjectImplBase<ISPlaceholderClass<N>> {
  static std::int32_t DispatchMessage(ISPlaceholderClass*, XUIMessage*) { return 0; }
};

template <std::size_t N>
Xui::XuiBuiltInClass PlaceholderRow() {
  return ISPlaceholderClass<N>::BuiltInClass(kRows[N].mName, kRows[N].mBaseName);
}

template <std::size_t... N>
void FillPlaceholders(Xui::XuiBuiltInClass* rows, std::index_sequence<N...>) {
  ((rows[N] = PlaceholderRow<N>()), ...);
}

struct Table {
  Xui::XuiBuiltInClass mRows[IStage::kISClassCount];
  bool mRegistered = false;
  Table() { FillPlaceholders(mRows, std::make_index_sequence<IStage::kISClassCount>()); }
};

Table& TheTable() {
  static Table table;
  return table;
}

int RowIndex(char const* name) {
  if (!name) return -1;
  for (std::size_t i = 0; i < IStage::kISClassCount; ++i)
    if (std::strcmp(kRows[i].mName, name) == 0) return static_cast<int>(i);
  return -1;
}

Xui::XuiBuiltInClass Placeholder(std::size_t index) {
  Xui::XuiBuiltInClass rows[IStage::kISClassCount];
  FillPlaceholders(rows, std::make_index_sequence<IStage::kISClassCount>());
  return rows[index];
}

}  // namespace

namespace IStage {

Xui::XuiBuiltInClass const* ISClassTable() { return TheTable().mRows; }

Xui::XuiBuiltInClass const* ISFindClassRow(char const* name) {
  int const index = RowIndex(name);
  return index < 0 ? nullptr : &TheTable().mRows[index];
}

bool ISSetClassGlue(Xui::XuiBuiltInClass const& glue) {
  Table& table = TheTable();
  int const index = RowIndex(glue.mName);
  if (index < 0 || table.mRegistered) return false;
  if (!glue.mBaseName || std::strcmp(glue.mBaseName, kRows[index].mBaseName) != 0) return false;
  if (!glue.mObjectProc || !glue.mCreateInstance || !glue.mDestroyInstance || !glue.mClassHandle) return false;
  table.mRows[index] = glue;
  // The row's names stay the table's own, which live as long as the process.
  table.mRows[index].mName = kRows[index].mName;
  table.mRows[index].mBaseName = kRows[index].mBaseName;
  return true;
}

void ISRestoreClassPlaceholders() {
  Table& table = TheTable();
  if (table.mRegistered) return;
  FillPlaceholders(table.mRows, std::make_index_sequence<kISClassCount>());
}

bool ISIsClassPlaceholder(char const* name) {
  int const index = RowIndex(name);
  return index >= 0 && TheTable().mRows[index].mObjectProc == Placeholder(index).mObjectProc;
}

std::int32_t ISRegisterClassTable() {
  Table& table = TheTable();
  for (Xui::XuiBuiltInClass const& row : table.mRows) {
    unsigned long count = 0;
    XUIElementPropDef const* props = row.mGetPropDef ? row.mGetPropDef(&count) : nullptr;
    XUIClass const record = {0,
                             row.mName,
                             row.mBaseName,
                             0,
                             row.mObjectProc,
                             row.mCreateInstance,
                             row.mDestroyInstance,
                             props,
                             static_cast<std::uint32_t>(props ? count : 0),
                             0};
    _XUICLASS* handle = nullptr;
    if (XuiRegisterClass(&record, &handle) >= 0) *row.mClassHandle = handle;
  }
  table.mRegistered = true;
  return 0;
}

std::int32_t ISUnregisterClassTable() {
  Table& table = TheTable();
  for (Xui::XuiBuiltInClass const& row : table.mRows) {
    _XUICLASS*& handle = *row.mClassHandle;
    // Only a class this table registered goes: a failed row's name may
    // belong to somebody else's class.
    if (handle) XuiUnregisterClass(row.mName);
    handle = nullptr;
  }
  table.mRegistered = false;
  return 0;
}

}  // namespace IStage
