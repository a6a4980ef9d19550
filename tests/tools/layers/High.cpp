int LowValue();

int HighValue() { return LowValue() + 1; }
