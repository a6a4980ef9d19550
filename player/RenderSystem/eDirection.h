#pragma once

// The game world's facing value; sprite instances only compare it.
enum eDirection : int {
  eDirectionDefault = 4
};
