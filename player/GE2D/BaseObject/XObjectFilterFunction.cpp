/*
 * Two shared, stateless filters for index queries; the block filter resolves the id at each call,
 * so a removed object is turned down.
 */
#include "GE2D/BaseObject/XObjectFilterFunction.h"

#include "GE2D/GameObjects/BlockObject.h"

PlayerFilterFunction gDefaultPlayerFilterFunction;
BlockObjectFilterFunction gDefaultBlockObjectFilterFunction;

bool PlayerFilterFunction::operator()(XObjectID id) {
  id.getObj(true);
  return false;
}

bool BlockObjectFilterFunction::operator()(XObjectID id) {
  const XObject* object = id.getObj(true);
  return object && object->isKindOfByTypeInfo(&BlockObject::mTypeInfo);
}
