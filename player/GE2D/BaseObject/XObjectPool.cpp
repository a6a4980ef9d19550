#include "GE2D/BaseObject/XObjectPool.h"

#include "MessageService/MessageAssert.h"
#include "TypeInfo/TypeInfoManager.h"

std::vector<XObjectPool*> XObjectPool::sPoolTable;

XObjectPool::XObjectPool() {
  std::size_t index = 0;
  while (index < sPoolTable.size() && sPoolTable[index]) ++index;
  if (index == sPoolTable.size())
    sPoolTable.push_back(this);
  else
    sPoolTable[index] = this;
  mPoolIndex = static_cast<short>(index);
}

XObjectPool::~XObjectPool() {
  deleteObjects();
  if (mPoolIndex >= 0 && static_cast<std::size_t>(mPoolIndex) < sPoolTable.size()) sPoolTable[mPoolIndex] = nullptr;
}

XObjectID XObjectPool::add(XObject* object) {
  if (!object) MessageAssertFailed("GE2D/XObjectPool", "obj");
  // Slot 32767 would name the owner: it stays empty. 65535 is no slot at all.
  if (mObjects.size() == XObjectID::kOwnerSlot) mObjects.push_back(nullptr);
  if (mObjects.size() >= XObjectID::kInvalidSlot) return INVALID_OBJID;
  const XObjectID id = {mPoolIndex, static_cast<std::uint16_t>(mObjects.size())};
  mObjects.push_back(object);
  object->mObjID = id;
  return id;
}

XObject* XObjectPool::CreateGameObject(const TypeInfo* type) {
  if (!type) return nullptr;
  BaseObject* made = type->createObject();
  if (!made) return nullptr;
  // A registered class that is no game object (a name from a level file can
  // name any class) is refused rather than cast.
  XObject* object = dynamic_cast<XObject*>(made);
  if (!object || made->getTypeInfo() != type) {
    delete made;
    return nullptr;
  }
  if (add(object).mSlot == XObjectID::kInvalidSlot) {
    delete object;
    return nullptr;
  }
  return object;
}

XObject* XObjectPool::CreateGameObject(const char* name) {
  if (!name) return nullptr;
  return CreateGameObject(name2TypeInfo(name));
}

void XObjectPool::destroy(XObjectID id) {
  if (id.mPoolIndex != mPoolIndex || id.mSlot >= mObjects.size()) return;
  XObject* object = mObjects[id.mSlot];
  mObjects[id.mSlot] = nullptr;
  delete object;
}

void XObjectPool::clear() { deleteObjects(); }

void XObjectPool::deleteObjects() {
  // Emptied before the deletes, so that a destructor that resolves ids finds
  // nothing half destroyed.
  std::vector<XObject*> objects;
  objects.swap(mObjects);
  for (XObject* object : objects) delete object;
}

void XObjectPool::forEach(XObjectTaskFunction& task, iterator begin, iterator end) {
  for (iterator it = begin; it != end; ++it)
    if (*it) task(*it);
}

void XObjectPool::find(XObjectFindFunction& test, XSimpleArray<XObjectID, 200>& out, iterator begin, iterator end) {
  out.clear();
  for (iterator it = begin; it != end && !out.full(); ++it)
    if (*it && test(*it)) out.push_back((*it)->getObjID());
}
