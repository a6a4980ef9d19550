#include "MessageService/GenMessageTypeID.h"

namespace {
// Constant-initialised, so ids taken from any static initialiser count from 1.
unsigned gMessageTypeCounter = 0;
}  // namespace

unsigned GenMessageTypeID() { return ++gMessageTypeCounter; }
