// The strong definition that overrides the lower library's weak stand-in.
int LowHook() { return 1; }
