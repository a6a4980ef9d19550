#include "Xui/Core/XUIObjectData.h"

#include <cstring>

#include "Base/tStringID.h"
#include "Xui/Core/XUIAllocatedArray.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XUIPropertyData.h"

void XUIObjectData_GetId(XUIObjectData* node, char const** id) {
  char const* const empty = tStringID<char, 1, 512>::s_EmptyString;
  *id = empty;
  if (!node) return;
  if (node->mId) {
    *id = node->mId;
    return;
  }
  XUIAllocatedArray* properties = node->mProperties;
  if (!properties) return;
  for (std::int32_t i = 0; i < properties->mCount; ++i) {
    XUIPropertyData const* property = static_cast<XUIPropertyData const*>(properties->Element(i));
    XUIElementPropDef const* definition = property->mDefinition;
    if (!definition || !definition->mName || std::strcmp(definition->mName, "Id") != 0) continue;
    // Only a record that owns a tagged value can hold the text; a nested
    // array in the same field is not a value.
    if ((property->mFlags & kXUIPropertyDataOwnsValue) && property->mValue &&
        property->mValue->mType == kXUIPropValTypeString && property->mValue->mString) {
      node->mId = property->mValue->mString;
      *id = node->mId;
    }
    return;
  }
}
