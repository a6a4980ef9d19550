#pragma once
#include <string>

#include "GE2D/BaseObject/XObject.h"

class XEntity;

// An invisible area of a level that watches one entity (the player unless
// the level names another) and sends a game message to its target when the
// entity enters and another when it leaves.
class XTrigger : public TypeInfoSupport<XTrigger, XObject, Tag_Concrete_Class, DefaultObjectCreater<XTrigger>, 0> {
 public:
  // A string a message carries with its two numbers: the 64-byte payload
  // holds 8 bytes of numbers, the string's 8-byte header and its zero.
  static constexpr unsigned kMaxPayloadString = 47;
  static constexpr int kStatusSize = 8;

  // One side of the trigger: what it sends.
  struct Command {
    unsigned mType = 0;
    int mParam1 = 0;
    int mParam2 = 0;
    std::string mText;
    float mDelay = 0;
  };

  int initialize(const XInitialParams* params) override;
  void render() override {}
  XRenderParams getRenderParams() override;
  void getRenderAble(XSimpleArray<IRenderAble*, 200>& list) override;
  void update(float dt) override;
  XUpdaterParams getUpdaterParams() override;
  void getUpdateAble(XSimpleArray<IUpdateAble*, 200>& list) override;
  // Empty unless the level marks the trigger to be saved: then the valid
  // flag and the fired count, two little-endian words.
  void saveStatus(XObjectStatusSaveData& data) const override;
  void loadStatus(const XObjectStatusSaveData& data) override;
  // Only the cells of the 80 x 50 grid: steps beyond it are skipped.
  void getLocatedScreen(std::vector<int>& cells) override;
  bool dealMessage(const XGameMsg& msg) override;

  virtual void updateAAbb() {}
  virtual void triggerIn();
  virtual void triggerOut();
  virtual void testTrigger();

  unsigned getTrigInMsgType() const { return mIn.mType; }
  tMath::tVector<float, 2> getTriggerStart() const { return tMath::tVector<float, 2>(mArea.min.x, mArea.min.y); }
  tMath::tVector<float, 2> getTriggerEnd() const { return tMath::tVector<float, 2>(mArea.max.x, mArea.max.y); }
  const tMath::tAABB<float, 2>& getArea() const { return mArea; }
  bool isInside() const { return mInsideBefore != 0; }
  int getFiredCount() const { return mFiredCount; }
  int getTotalCount() const { return mTotalCount; }
  unsigned getLayer() const { return mLayer; }
  const Command& getInCommand() const { return mIn; }
  const Command& getOutCommand() const { return mOut; }
  const XObjectID& getBoundObject() const { return mBoundObject; }
  const XObjectID& getWatchedObject() const { return mWatchedObject; }
  const XObjectID& getTargetObject() const { return mTargetObject; }

 protected:
  // Whether the area and the box overlap, touching edges included.
  static bool touches(const tMath::tAABB<float, 2>& area, const tMath::tAABB<float, 2>& box);
  // The watched entity inside the area, in the trigger's layer unless global.
  bool watchedInside(const XEntity& entity) const;
  int positionCell() const;
  void send(const Command& command);

  int mInsideNow = 0;
  int mInsideBefore = 0;
  unsigned mLayer = 0;
  int mBoundEntityId = 0;
  int mWatchedEntityId = 0;
  int mTargetEntityId = 0;
  XObjectID mBoundObject = INVALID_OBJID;
  XObjectID mWatchedObject = INVALID_OBJID;
  XObjectID mTargetObject = INVALID_OBJID;
  int mEventId = 0;
  Command mIn;
  Command mOut;
  int mFiredCount = 0;
  int mTotalCount = 0;
  tMath::tAABB<float, 2> mArea;
  tMath::tVector<float, 3> mPosition;
  tMath::tAABB<float, 2> mRelativeArea;
  tMath::tAABB<float, 2> mUpdateBox;
  int mScreenCell = -1;
  int mGlobal = 0;
  int mSaveFlag = 0;
};
