/*
 * Calls down into the lower library and adds one: 1 gives 2.
 */
#include "High.h"

int LowValue();

int HighValue() { return LowValue() + 1; }
