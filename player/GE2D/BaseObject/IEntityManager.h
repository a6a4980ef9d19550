#pragma once
#include "Base/Math/float/tVector.h"
#include "Base/XSimpleArray.h"
#include "GE2D/BaseObject/XObjectID.h"

class TypeInfo;
class XObjectFilterFunction;
class XObjectPool;
class XRenderAbleController;
class XUpdateAbleController;

// Over int, so that an unknown kind a caller passes is a value to refuse.
enum eEntityManageType : int { eEntityManage_Array2DTree = 0 };

// One cell to visit; onlyValid goes to XObjectID::getObj in the collections.
struct VisitKey {
  unsigned int cell;
  bool onlyValid;
};

// The index of a world's objects by screen cell, listed per class.
class IEntityManager {
 public:
  static const int kCellsPerRow = 80;
  static const int kCellCount = 4000;

  explicit IEntityManager(eEntityManageType kind) : mKind(kind) {}
  virtual ~IEntityManager() = default;
  IEntityManager(const IEntityManager&) = delete;
  IEntityManager& operator=(const IEntityManager&) = delete;

  // Kind 0 gives a new, empty screen-cell array; the caller owns it. Any other
  // kind gives null.
  static IEntityManager* create(eEntityManageType kind);
  // The cell of a position: row * 80 + column of whole screens, truncated
  // toward zero; -1 for a position beyond the int range.
  static int getScreenCell(const tMath::tVector<float, 2>& position);

  virtual int build(XObjectPool& pool) = 0;
  virtual int insert(XObjectID id) = 0;
  virtual void refresh(XObjectID id) = 0;
  virtual void clear() = 0;
  virtual void getSpecialKindOfObject(const VisitKey& key, const TypeInfo* type, XSimpleArray<XObjectID, 200>& out) = 0;
  virtual void getSpecialKindOfObject(const VisitKey& key, XObjectFilterFunction& filter, const TypeInfo* type,
                                      XSimpleArray<XObjectID, 200>& out) = 0;
  virtual bool isDetectSpecialKindOfObject(const VisitKey& key, XObjectFilterFunction& filter, const TypeInfo* type,
                                           XObjectID* found) = 0;
  virtual int getSpecialKindOfGlobalObject(const VisitKey& key, const TypeInfo* type,
                                           XSimpleArray<XObjectID, 200>& out) = 0;
  virtual void getUpdateAble(const VisitKey& key, XUpdateAbleController& collector) = 0;
  virtual void getRenderAble(const VisitKey& key, XRenderAbleController& collector) = 0;

  eEntityManageType getKind() const { return mKind; }

 protected:
  eEntityManageType mKind;
};
