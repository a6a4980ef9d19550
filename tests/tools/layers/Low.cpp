// The lower library of the layering check's fixture: a function for the
// libraries above, a weak stand-in that one of them overrides, and in its
// second object a call up into the library above it.
int LowValue() { return 1; }

__attribute__((weak)) int LowHook() { return 0; }
