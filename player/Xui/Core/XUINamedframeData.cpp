/*
 * Sets up, resets and copies named-frame records. Their texts are interned, so a record owns no
 * memory and a text pointer can be overwritten without freeing anything.
 */
#include "Xui/Core/XUINamedframeData.h"

#include "Base/tStringID.h"
#include "Xui/Core/XuiStatus.h"

namespace {

typedef tStringID<char, 1, 512> XuiName;

char const* Intern(char const* text) {
  char const* interned = XuiName::AddString(text);
  // Replaces a null answer from AddString with the table's own null string.
  return interned ? interned : XuiName::s_NullString;
}

}  // namespace

void XUINamedframeData_Construct(XUINamedframeData* record) {
  record->mName = XuiName::s_EmptyString;
  record->mTime = 0;
  record->mCommand = 0;
  record->mParameter = XuiName::s_EmptyString;
}

// Leaves the record as newly constructed, so it can be reused or destructed again.
void XUINamedframeData_Destruct(XUINamedframeData* record) { XUINamedframeData_Construct(record); }

std::int32_t XUINamedframeData_CopyTo(XUINamedframeData* destination, XUINamedframeData const* source) {
  if (!destination || !source) return XUI_E_FAIL;
  destination->mTime = source->mTime;
  destination->mCommand = source->mCommand;
  destination->mName = Intern(source->mName);
  destination->mParameter = Intern(source->mParameter);
  return XUI_S_OK;
}
