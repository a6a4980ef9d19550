// The binary scene-file reader (".xub") over classes with property rows of
// every type; a tree read is written back and read again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XUIObjectData.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiObjectImplBase.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiSceneBinary.h"

namespace {

// Registers two classes, an element with eight property rows and a canvas based on it, then loads
// the input as a tree of scene objects. A tree that loads is written to a memory image and that
// image is loaded again, so the writer's output also passes through the reader. The two trees are
// not compared. Registration happens once per process, before the first load, and each loaded tree
// is released by Free.
struct Element : XuiObjectImplBase<Element> {
  char const* mId = nullptr;
  float mOpacity = 1;
  float mPosition[3] = {};
  float mRotation[4] = {};
  float mColor[4] = {};
  std::int32_t mShow = 1;
  std::int32_t mIndex = 0;
  std::uint32_t mMode = 0;
  static std::int32_t DispatchMessage(Element*, XUIMessage*) { return 0; }
  static XUIElementPropDef const* _GetPropDef(unsigned long* count) {
    // Each row ties a name and value type to a member by its offset, so a member whose type
    // changes needs its row changed too.
    static XUIElementPropDef rows[] = {
        XuiPropRow<Element>("Id", kXUIPropValTypeString, Xui::XuiPropOffset(&Element::mId), XuiDefault_EmptyString()),
        XuiPropRow<Element>("Opacity", kXUIPropValTypeFloat, Xui::XuiPropOffset(&Element::mOpacity), nullptr),
        XuiPropRow<Element>("Position", kXUIPropValTypeVector, Xui::XuiPropOffset(&Element::mPosition), nullptr),
        XuiPropRow<Element>("Rotation", kXUIPropValTypeQuaternion, Xui::XuiPropOffset(&Element::mRotation), nullptr),
        XuiPropRow<Element>("TextColor", kXUIPropValTypeColor, Xui::XuiPropOffset(&Element::mColor), nullptr),
        XuiPropRow<Element>("Show", kXUIPropValTypeBool, Xui::XuiPropOffset(&Element::mShow), nullptr),
        XuiPropRow<Element>("Index", kXUIPropValTypeInt, Xui::XuiPropOffset(&Element::mIndex), nullptr),
        XuiPropRow<Element>("SizeMode", kXUIPropValTypeUint, Xui::XuiPropOffset(&Element::mMode), nullptr),
    };
    // The static initialiser sorts the table in place on the first call only. The 8 here and in
    // the count below must match the number of rows.
    static bool const sorted = (Xui::XuiSortPropDefTable(rows, 8), true);
    (void)sorted;
    *count = 8;
    return rows;
  }
};

// Has no rows of its own and names XuiElement as its base when registered.
struct Canvas : XuiObjectImplBase<Canvas> {
  static std::int32_t DispatchMessage(Canvas*, XUIMessage*) { return 0; }
};

bool Register() {
  XuiInit(nullptr);
  XUIClass element = Element::ClassRecord("XuiElement", nullptr);
  XUIClass canvas = Canvas::ClassRecord("XuiCanvas", "XuiElement");
  // The base is registered before the class that names it.
  XuiRegisterClass(&element, &Element::s_hClass);
  XuiRegisterClass(&canvas, &Canvas::s_hClass);
  return true;
}

// The node's contents are destructed first, while its memory is still valid, and only then is the
// block given back.
void Free(XUIObjectData* node) {
  XUIObjectData_Destruct(node);
  XuiFree(node);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool const registered = Register();
  (void)registered;
  XUIObjectData* root = nullptr;
  // A negative result means the load failed, and the run ends with no tree to free.
  if (XuiLoadObjectDataFromBinaryImage(data, size, &root) < 0) return 0;
  std::vector<unsigned char> image;
  Xui::XuiWriteObjectDataImage(root, image);
  XUIObjectData* again = nullptr;
  // A failed second read is accepted silently; only a tree that was returned is freed.
  if (XuiLoadObjectDataFromBinaryImage(image.data(), image.size(), &again) >= 0) Free(again);
  Free(root);
  return 0;
}
