#pragma once

// The platform accelerometer's orientation: 0 and 2 landscape, 1 and 3 portrait.
enum EOrientationStatus : int {
  eOrientationLandscape = 0,
  eOrientationPortrait = 1,
  eOrientationLandscape180 = 2,
  eOrientationPortrait180 = 3,
};
