#include "TypeInfo/BaseObject.h"

// The in-memory size is the host's (a vtable pointer and the record pointer).
TypeInfo BaseObject::mTypeInfo(-1, "BaseObject", nullptr, nullptr, sizeof(BaseObject), &BaseObject::InitializeHook);
