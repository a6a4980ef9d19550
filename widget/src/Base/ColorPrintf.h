#pragma once

// Console colours of the device's debug output; the console here has none, so
// the colour is accepted and ignored.
enum EPrintfColor {
  ePrintfBlack = 0,
  ePrintfBlue = 1,
  ePrintfGreen = 2,
  ePrintfCyan = 3,
  ePrintfRed = 4,
  ePrintfMagenta = 5,
  ePrintfBrown = 6,
  ePrintfLightGray = 7,
  ePrintfDarkGray = 8,
  ePrintfLightBlue = 9,
  ePrintfLightGreen = 10,
  ePrintfLightCyan = 11,
  ePrintfLightRed = 12,
  ePrintfLightMagenta = 13,
  ePrintfYellow = 14,
  ePrintfWhite = 15,
};

// printf with a colour that has no effect.
void colorPrintf(EPrintfColor colour, const char* format, ...) __attribute__((format(printf, 2, 3)));
