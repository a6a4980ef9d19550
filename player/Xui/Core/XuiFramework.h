#pragma once
#include <cstdint>

// The three-word start-up block: 12, 0, 0 by default.
struct XUIInitParams {
  std::uint32_t cbSize = 12;
  std::uint32_t dwReserved0 = 0;
  std::uint32_t dwReserved1 = 0;
};

// The parameter block is not read.
std::int32_t XuiInit(XUIInitParams* params);
std::int32_t XuiUninit();
