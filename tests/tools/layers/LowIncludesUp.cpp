// The upward include: the library below reads the header of the one above,
// though it calls nothing of it, so only its includes show the fault.
#include "High.h"

int LowIncludesUp() { return 2; }
