#pragma once
#include <cstdint>

#include "Xui/Core/XuiObjectImplBase.h"

// The scene demo's draggable picture: a draggable item that, dropped on a
// container that takes it, moves itself onto the container.
class DemoDockingItem : public XuiObjectImplBase<DemoDockingItem> {
 public:
  static std::int32_t DispatchMessage(DemoDockingItem* self, XUIMessage* message);
  static std::int32_t Register();
  static void Unregister();
};
