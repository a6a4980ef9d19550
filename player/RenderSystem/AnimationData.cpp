/*
 * Looks up an action's keys by time, with a binary search, or by index, with a bounds check. Both
 * hand out pointers into mKeys, so a pointer lasts only until that vector is resized or cleared.
 */
#include "RenderSystem/AnimationData.h"

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"

namespace anim2d {

namespace {
const char kTraceSource[] = "RenderSystem/AnimatedSpriteManager";
const unsigned kKeyIndexAssertLine = 96;
}  // namespace

unsigned AnimationData::FindKeyIndex(float time) const {
  const unsigned count = static_cast<unsigned>(mKeys.size());
  if (count == 0) return kNoKeyIndex;
  if (count <= 2) return 0;
  unsigned lo = 0;
  unsigned hi = count - 1;
  unsigned mid = (lo + hi) / 2;
  // With keys at 0, 10, 20 and 30, time 25 raises lo to 1, then to 2, and stops there; time 10
  // lowers hi to 1 and gives key 0.
  while (mid != lo) {
    if (time > mKeys[mid].mTime)
      lo = mid;
    else
      hi = mid;
    mid = (lo + hi) / 2;
  }
  return lo;
}

KeyFrame* AnimationData::FindKeyFrame(float const& time, unsigned* index) {
  const unsigned found = FindKeyIndex(time);
  if (index) *index = found;
  return found == kNoKeyIndex ? nullptr : &mKeys[found];
}

KeyFrame* AnimationData::GetKeyFrame(unsigned index) const {
  if (index >= m_uiKeyNum || index >= mKeys.size()) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace(kTraceSource, kKeyIndexAssertLine, true, true, false,
          "[AnimationData] assertion \"index < m_uiKeyNum\" failed\n");
    return nullptr;
  }
  return const_cast<KeyFrame*>(&mKeys[index]);
}

}  // namespace anim2d
