/*
 * Instantiates the static type information of the race won by record time.
 */
#include "MiniGames/DerUvad/DerUvadWorldSaveRecord.h"

template TypeInfo TypeInfoSupport<DerUvadWorldSaveRecord, DerUvadWorld, Tag_Concrete_Class,
                                  DefaultObjectCreater<DerUvadWorldSaveRecord>, 0>::mTypeInfo;
