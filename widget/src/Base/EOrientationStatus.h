#pragma once

// The platform accelerometer's orientation: 0 and 2 landscape, 1 and 3
// portrait; the menu scenes show their horizontal page for 0 and 2 and mirror
// touches for 2 and 3. The canvas draws by it too.
enum EOrientationStatus : int {
  eOrientationLandscape = 0,
  eOrientationPortrait = 1,
  eOrientationLandscape180 = 2,
  eOrientationPortrait180 = 3,
};
