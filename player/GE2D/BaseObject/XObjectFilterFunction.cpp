#include "GE2D/BaseObject/XObjectFilterFunction.h"

PlayerFilterFunction gDefaultPlayerFilterFunction;

bool PlayerFilterFunction::operator()(XObjectID id) {
  id.getObj(true);
  return false;
}
