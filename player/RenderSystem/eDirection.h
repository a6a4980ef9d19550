#pragma once

// The game world's facing: a bit per way, diagonals as their two bits. Sprite
// instances only compare it with the facing their frames were drawn in.
enum eDirection : int {
  eDIR_Left = 1,
  eDIR_Up = 2,
  eDIR_Right = 4,
  eDIR_Down = 8,
  eDIR_LeftUp = 3,
  eDIR_LeftDown = 9,
  eDIR_RightUp = 6,
  eDIR_RightDown = 12,
  eDirectionDefault = eDIR_Right
};
