#pragma once
#include "Base/Singleton.h"
#include "TypeInfo/TypeInfoInit.h"

// Numbers the class tree (and runs the classes' initialise hooks) once per
// process, as the application does at start.
inline void numberClasses() { Singleton<TypeInfoInit, Tag_Singleton_Auto>::instance(); }
