#pragma once
#include <cstdint>
#include <string>

// A zuli-host event script of random play for a soak: taps, drags (swipes
// among them), held keys and runs of tilt samples, with idle frames between
// them. The same seed gives the same script. It holds no exit, suspend,
// power or state events, so a run lasts as long as its --frames.
namespace SoakScript {

// The script's events lie in frames 1 to `frames`; every touch is released
// and every key let go by the last frame.
std::string Make(uint64_t seed, long frames);

}  // namespace SoakScript
