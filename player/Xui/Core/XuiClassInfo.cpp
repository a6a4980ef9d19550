/*
 * Holds one registered class: a private copy of its property rows and its links to derived
 * classes. The name strings are kept by address and must outlive the object.
 */
#include "Xui/Core/XuiClassInfo.h"

#include <algorithm>

#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiMemory.h"

namespace Xui {

XuiClassInfo::XuiClassInfo(XUIClass const& record)
    : mLeadingWord(record.mLeadingWord),
      mClassName(record.mClassName),
      mBaseClassName(record.mBaseClassName),
      mFourthWord(record.mFourthWord),
      mObjectProc(record.mObjectProc),
      mCreateInstance(record.mCreateInstance),
      mDestroyInstance(record.mDestroyInstance),
      mPropDefs(nullptr),
      mPropDefCount(record.mPropDefCount) {
  // Count and table are made to agree, so that IsComplete reads a class without rows as complete.
  if (mPropDefCount == 0 || !record.mPropDefs) {
    mPropDefCount = 0;
    return;
  }
  mPropDefs = static_cast<XUIElementPropDef*>(
      XuiAllocTaggedFunc(mPropDefCount * sizeof(XUIElementPropDef), __FILE__, __func__, __LINE__));
  // The count stays non-zero beside a null table, which is how IsComplete reports the failure.
  if (!mPropDefs) return;
  for (std::uint32_t i = 0; i < mPropDefCount; ++i) {
    mPropDefs[i] = record.mPropDefs[i];
    mPropDefs[i].mIndex = i;
  }
  IndexNames();
}

XuiClassInfo::~XuiClassInfo() { XuiFree(mPropDefs); }

// The range is half open: a class with two childless derived classes, numbered from 5, gets 5 to
// 8, and they get 6 to 7 and 7 to 8.
void XuiClassInfo::BuildInheritingNode(std::int32_t& counter) {
  mFirst = counter++;
  for (XuiClassInfo* derived : mDerived) derived->BuildInheritingNode(counter);
  mLast = counter;
}

void XuiClassInfo::RemoveDerived(XuiClassInfo* derived) {
  mDerived.erase(std::remove(mDerived.begin(), mDerived.end(), derived), mDerived.end());
}

}  // namespace Xui
