#include "Xui/Core/XuiFramework.h"

#include "Base/tStringID.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiStatus.h"

namespace {

// The built-in classes in the order they are released.
char const* const kBuiltInUnregisterOrder[] = {
    "XuiLabel",      "XuiTabScene",        "XuiTextPresenter",     "XuiSound",
    "XuiSoundXAudio", "XuiText",           "XuiGroup",             "XuiNavButton",
    "XuiBackButton", "XuiButton",          "XuiVisual",            "XuiImage",
    "XuiImagePresenter", "XuiScene",       "XuiSlider",            "XuiDragableContainer",
    "XuiDragableItem", "XuiControl",       "XuiCanvas",            "XuiElement",
    "XuiCheckbox",   "XuiRadioButton",     "XuiRadioGroup",        "XuiMessageBox",
};

}  // namespace

std::int32_t XuiInit(XUIInitParams*) {
  // The element and control classes register themselves here as they are
  // added; none of them is part of the core.
  return XUI_S_OK;
}

std::int32_t XuiUninit() {
  for (char const* name : kBuiltInUnregisterOrder) {
    if (XuiFindClass(name)) XuiUnregisterClass(name);
  }
  // Every interned id and string property dies with the table.
  tStringID<char, 1, 512>::ClearStringTable();
  return XUI_S_OK;
}
