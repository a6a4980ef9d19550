#pragma once
#include <vector>

#include "GE2D/BaseObject/IRenderAble.h"
#include "GE2D/BaseObject/IUpdateAble.h"
#include "GE2D/BaseObject/XObjectID.h"
#include "TypeInfo/TypeInfoSupport.h"

class XBaseGameWorld;
struct XGameMsg;
struct XInitialParams;

// A status record a class saves and restores: it writes its bytes into the
// caller's buffer and sets the count; on load it accepts only its own count.
struct XObjectStatusSaveData {
  int mSize = 0;
  void* mpBuffer = nullptr;
};

// Everything that lives in a game world. Objects refer to each other only by
// id and resolve the id each time they need the object.
class XObject : public TypeInfoSupport<XObject, BaseObject, Tag_Abstract_Class, DefaultObjectCreater<XObject>, 0>,
                public IRenderAble,
                public IUpdateAble {
 public:
  XObject() = default;
  ~XObject() override = default;

  // Binds the handle and object classes to the script manager's Lua state.
  static void InitializeHook();

  // 1 when the object is ready; 0 leaves it half made, and its maker removes it.
  virtual int initialize(const XInitialParams* params) = 0;

  void render() override {}
  XRenderParams getRenderParams() override { return IRenderAble::getRenderParams(); }
  void getRenderAble(XSimpleArray<IRenderAble*, 200>&) override {}
  void update(float) override {}
  XUpdaterParams getUpdaterParams() override { return IUpdateAble::getUpdaterParams(); }
  void getUpdateAble(XSimpleArray<IUpdateAble*, 200>&) override {}
  virtual void saveStatus(XObjectStatusSaveData&) const {}
  virtual void loadStatus(const XObjectStatusSaveData&) {}
  virtual void resetStatus() {}
  // The screen cells the object occupies (row * 80 + column); none by default.
  virtual void getLocatedScreen(std::vector<int>&) {}
  // True: consumed, the world's default handler does not see the message.
  virtual bool dealMessage(const XGameMsg&) { return true; }

  const XObjectID& getObjID() const { return mObjID; }
  bool isValid() const { return mValid; }
  void setValid(bool valid) { mValid = valid; }
  XBaseGameWorld* getWorld() const { return mpWorld; }
  void setWorld(XBaseGameWorld* world) { mpWorld = world; }

  // "Kind of" is the class itself or a descendant, "child of" descendants
  // only; a null argument or an unknown class name gives false.
  bool isKindOfByObj(const XObject* other) const;
  bool isKindOfByTypeInfo(const TypeInfo* type) const;
  bool isKindOfByName(const char* name) const;
  bool isChildOfByObj(const XObject* other) const;
  bool isChildOfByTypeInfo(const TypeInfo* type) const;
  bool isChildOfByName(const char* name) const;

 private:
  friend class XObjectPool;

  XObjectID mObjID = INVALID_OBJID;
  bool mValid = true;
  XBaseGameWorld* mpWorld = nullptr;
};
