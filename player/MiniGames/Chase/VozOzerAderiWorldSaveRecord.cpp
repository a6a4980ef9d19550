/*
 * Defines the static type record of the best-time chase world, nothing more.
 */
#include "MiniGames/Chase/VozOzerAderiWorldSaveRecord.h"

template TypeInfo TypeInfoSupport<VozOzerAderiWorldSaveRecord, VozOzerAderiWorld, Tag_Concrete_Class,
                                  DefaultObjectCreater<VozOzerAderiWorldSaveRecord>, 0>::mTypeInfo;
