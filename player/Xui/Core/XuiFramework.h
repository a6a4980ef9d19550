#pragma once
#include <cstdint>

struct XUIInitParams {
  std::uint32_t mReserved;
};

// The parameter block is not read.
std::int32_t XuiInit(XUIInitParams* params);
std::int32_t XuiUninit();
