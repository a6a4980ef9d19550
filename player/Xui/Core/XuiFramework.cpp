/*
 * Brings the framework up and down around a table of built-in classes that is installed
 * beforehand. XuiInit registers the entries installed by then and writes each new handle back
 * through its entry, so the table has to be set first. Only the table's pointer is kept, so it
 * must stay valid until XuiUninit has walked it. XuiUninit goes the other way: skins, classes,
 * named frames, the empty string's text, interned strings and last the timeline.
 */
#include "Xui/Core/XuiFramework.h"

#include <cstring>

#include "Base/tStringID.h"
#include "Xui/Core/XuiBuiltInClasses.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiAnim.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiStandardNamedFrames.h"
#include "Xui/Core/XuiStatus.h"

namespace {

// The built-in classes in the order they are released.
char const* const kBuiltInUnregisterOrder[] = {
    "XuiLabel",          "XuiTabScene",    "XuiTextPresenter", "XuiSound",
    "XuiSoundXAudio",    "XuiText",        "XuiGroup",         "XuiNavButton",
    "XuiBackButton",     "XuiButton",      "XuiVisual",        "XuiImage",
    "XuiImagePresenter", "XuiScene",       "XuiSlider",        "XuiDragableContainer",
    "XuiDragableItem",   "XuiControl",     "XuiCanvas",        "XuiElement",
    "XuiCheckbox",       "XuiRadioButton", "XuiRadioGroup",    "XuiMessageBox",
};

struct BuiltIns {
  Xui::XuiBuiltInClass const* mClasses = nullptr;
  std::size_t mCount = 0;
  void (*mReleaseSkins)() = nullptr;
};

// A function-local static, so the setters work even when another file's static initialiser calls
// them.
BuiltIns& TheBuiltIns() {
  static BuiltIns builtIns;
  return builtIns;
}

// Nulls the stored handle before the class goes, so the entry does not keep the handle of an
// unregistered class. XuiUninit can bring the same name here twice; the registry check makes the
// second visit do nothing.
void Unregister(char const* name) {
  BuiltIns const& builtIns = TheBuiltIns();
  for (std::size_t i = 0; i < builtIns.mCount; ++i) {
    if (std::strcmp(builtIns.mClasses[i].mName, name) == 0 && builtIns.mClasses[i].mClassHandle) {
      *builtIns.mClasses[i].mClassHandle = nullptr;
    }
  }
  if (XuiFindClass(name)) XuiUnregisterClass(name);
}

}  // namespace

namespace Xui {

void XuiSetBuiltInClasses(XuiBuiltInClass const* classes, std::size_t count) {
  TheBuiltIns().mClasses = classes;
  // A null table forces the count to 0, so the loops over it never index a null pointer.
  TheBuiltIns().mCount = classes ? count : 0;
}

void XuiSetSkinRelease(void (*release)()) { TheBuiltIns().mReleaseSkins = release; }

}  // namespace Xui

std::int32_t XuiInit(XUIInitParams*) {
  Xui::XuiInitStandardNamedframePrecedenceMap();
  // Refilled here: the previous stop released its text.
  XuiDefault_EmptyString();
  BuiltIns const& builtIns = TheBuiltIns();
  for (std::size_t i = 0; i < builtIns.mCount; ++i) {
    Xui::XuiBuiltInClass const& entry = builtIns.mClasses[i];
    unsigned long rows = 0;
    // The getter reports its row count through rows; an entry without a getter registers with no
    // table and a count of 0.
    XUIElementPropDef const* table = entry.mGetPropDef ? entry.mGetPropDef(&rows) : nullptr;
    XUIClass const record = {0,
                             entry.mName,
                             entry.mBaseName,
                             0,
                             entry.mObjectProc,
                             entry.mCreateInstance,
                             entry.mDestroyInstance,
                             table,
                             static_cast<std::uint32_t>(table ? rows : 0),
                             0};
    _XUICLASS* handle = nullptr;
    // A failed registration is skipped: its objects then cannot be created.
    if (XuiRegisterClass(&record, &handle) >= 0 && entry.mClassHandle) *entry.mClassHandle = handle;
  }
  return XUI_S_OK;
}

std::int32_t XuiUninit() {
  // Skins are released while the built-in classes are still registered.
  if (TheBuiltIns().mReleaseSkins) TheBuiltIns().mReleaseSkins();
  for (char const* name : kBuiltInUnregisterOrder) Unregister(name);
  BuiltIns const& builtIns = TheBuiltIns();
  // Catches the installed classes that the fixed order does not name.
  for (std::size_t i = 0; i < builtIns.mCount; ++i) Unregister(builtIns.mClasses[i].mName);
  Xui::XuiUninitStandardNamedframePrecedenceMap();
  Xui::XuiReleaseDefaultEmptyString();
  // Every interned id and string property dies with the table.
  tStringID<char, 1, 512>::ClearStringTable();
  Xui::XuiClearTimeline();
  return XUI_S_OK;
}
