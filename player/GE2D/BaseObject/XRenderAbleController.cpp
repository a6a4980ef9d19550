#include "GE2D/BaseObject/XRenderAbleController.h"

#include <GLES/gl.h>

#include <algorithm>
#include <vector>

#include "GE2D/BaseObject/XRectTest.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "MessageService/MessageAssert.h"
#include "RenderSystem/GLPort.h"

namespace {

// An admitted item with the depth it is sorted by, asked for once a frame
// rather than at every comparison.
struct Sorted {
  float depth;
  IRenderAble* item;
};

// Kept from frame to frame so that sorting allocates only when it grows.
std::vector<Sorted> sWorkingList;

bool admitted(const XRenderParams& params, const tMath::tAABB<float, 2>& rect) {
  return XBoxMeetsRect(params.mBox, rect) && params.mVisible != 0;
}

}  // namespace

bool sortFuc(IRenderAble* a, IRenderAble* b) { return a->getRenderParams().mDepth < b->getRenderParams().mDepth; }

void XRenderAbleController::add(IRenderAble* item) {
  if (!item) MessageAssertFailed("GE2D/XRenderAbleController", "item");
  if (!mItems.full()) {
    mItems.push_back(item);
  } else if (!mOverflowTraced) {
    mOverflowTraced = true;
    TraceCategoryGuard all(kTraceCategoryAll);
    trace("GE2D/XRenderAbleController", __LINE__, true, true, false,
          "[XRenderAbleController] more than %u things to draw in view: those past %u are not drawn\n",
          mItems.capacity(), mItems.capacity());
    // Seen without the trace too: the world shows less than it holds.
    reportFailure("the world has more than %u things in view; those past %u are not drawn", mItems.capacity(),
                  mItems.capacity());
  }
}

bool XRenderAbleController::isNeedRender(IRenderAble* item) { return admitted(item->getRenderParams(), mVisibleRect); }

void XRenderAbleController::render() {
  sWorkingList.clear();
  for (unsigned i = 0; i < mItems.size(); ++i) {
    const XRenderParams params = mItems[i]->getRenderParams();
    if (admitted(params, mVisibleRect)) sWorkingList.push_back(Sorted{params.mDepth, mItems[i]});
  }
  // The comparisons of sortFuc, so that equal depths end in the same order.
  std::sort(sWorkingList.begin(), sWorkingList.end(),
            [](const Sorted& a, const Sorted& b) { return a.depth < b.depth; });

  for (auto it = sWorkingList.rbegin(); it != sWorkingList.rend(); ++it) it->item->renderZPass();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  GLPort::tglPushColor4(1.0f, 1.0f, 1.0f, 1.0f);
  for (auto it = sWorkingList.rbegin(); it != sWorkingList.rend(); ++it) it->item->render();
  GLPort::tglPopColor4();
  glDisable(GL_BLEND);
}
