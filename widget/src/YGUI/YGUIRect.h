#pragma once

// Four ints in the order the constructor takes them; nothing of the toolkit uses it.
struct YGUIRect {
  YGUIRect(int a = 0, int b = 0, int c = 0, int d = 0) : mA(a), mB(b), mC(c), mD(d) {}
  int mA, mB, mC, mD;
};
