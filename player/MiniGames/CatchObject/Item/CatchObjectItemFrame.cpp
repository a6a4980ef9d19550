/*
 * Passes an element's messages on to the catch item it owns and ties the item's lifetime to the
 * element's. The item has to be attached before the init messages are sent, because a message that
 * finds no item returns 0 and is not kept for later. An item can be deleted by the destroy
 * message, by the destructor or by a replacement, so mItem has to be current at each of these
 * points.
 */
#include "MiniGames/CatchObject/Item/CatchObjectItemFrame.h"

#include "IStage/Core/IStageClassTable.h"
#include "Xui/Class/XuiSceneMessages.h"

namespace {
// The engine module registers the class with the other element classes.
IStage::ISClassRegistration const kClass(CatchObjectItemFrame::BuiltInClass("ISCatchObjectItemFrame", "XuiControl"));
}  // namespace

CatchObjectItemFrame::~CatchObjectItemFrame() { delete mItem; }

std::int32_t CatchObjectItemFrame::OnCreate() {
  mItem = nullptr;
  return 0;
}

void CatchObjectItemFrame::Attach(CatchObjectItemBase* item) {
  // Attaching the item already held must change nothing: going on would delete it and then store
  // the dead pointer.
  if (item == mItem) return;
  delete mItem;
  mItem = item;
}

CatchObjectItemBase::Vec3 CatchObjectItemFrame::GetHotPoint() const {
  // Far outside the play band, as a moved-away item's.
  return mItem ? mItem->GetHotPoint() : CatchObjectItemBase::Vec3(-5000, -5000, 0);
}

std::int32_t CatchObjectItemFrame::DispatchMessage(CatchObjectItemFrame* self, XUIMessage* message) {
  CatchObjectItemBase* item = self->mItem;
  std::int32_t& handled = message->bHandled;
  switch (message->dwMessage) {
    case XM_DESTROY:
      // OnDestroy runs first, while the item can still stop its timer. Clearing mItem keeps the
      // destructor from deleting it a second time.
      if (item) {
        item->OnDestroy();
        delete item;
        self->mItem = nullptr;
      }
      return 0;
    case XM_TIMER:
      return item ? item->OnTimer(static_cast<XUIMessageTimer*>(message->pvData), handled) : 0;
    case XM_INIT:
      return item ? item->OnInit(static_cast<XUIMessageInit*>(message->pvData), handled) : 0;
    case XM_INIT_RESOURCES:
      return item ? item->OnInitResources(message) : 0;
    case XM_TIMELINE_END:
      return item ? item->OnTimelineEnd(message->pvData ? *static_cast<_XUIOBJ**>(message->pvData) : nullptr, handled)
                  : 0;
    case XM_PLAY_VISUAL:
      handled = 1;
      return 0;
    default:
      return 0;
  }
}
