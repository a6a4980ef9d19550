#pragma once
#include "UserProfile/ISerializable.h"

// Prints the five sections of a title save file "Book.dat" word by word,
// from a reader standing just after the header.
void DumpBookSave(BinaryAccess::LoadReader& reader);
