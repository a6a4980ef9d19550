int HighValue();

// The upward call: the library below asks the one above it.
int LowAsksHigh() { return HighValue(); }
