#pragma once
#include <cstdint>

#include "MiniGames/CatchObject/Item/CatchObjectItemBase.h"
#include "Xui/Core/XuiObjectImplBase.h"

// The element that hosts one catch item ("ISCatchObjectItemFrame"): it
// passes the framework's messages on to the item, which it owns. Without an
// item every message and call does nothing.
class CatchObjectItemFrame : public XuiObjectImplBase<CatchObjectItemFrame> {
 public:
  ~CatchObjectItemFrame();

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(CatchObjectItemFrame* self, XUIMessage* message);

  // Takes the item (the previous one is deleted).
  void Attach(CatchObjectItemBase* item);
  int DoAction(int code) { return mItem ? mItem->DoAction(code) : 0; }
  int Pause(int paused) { return mItem ? mItem->Pause(paused) : 0; }
  // The item's hot point; far away without an item.
  CatchObjectItemBase::Vec3 GetHotPoint() const;
  int OnMouseDown(XUIMessageMouse* mouse, std::int32_t& handled) {
    return mItem ? mItem->OnMouseDown(mouse, handled) : 0;
  }

  CatchObjectItemBase* mItem = nullptr;
};
