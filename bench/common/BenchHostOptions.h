#pragma once
#include <limits>
#include <string>

#include "HostOptions.h"

// The host's options for a benchmark that runs `library` on `title` with its
// device in `device` and steps the frames itself: headless, on the virtual
// clock, with as many frames as the benchmark steps.
inline ZuliHost::HostOptions benchHostOptions(const std::string& device, const std::string& library,
                                              const std::string& title) {
  ZuliHost::HostOptions options;
  options.headless = true;
  options.virtualClock = true;
  options.frames = std::numeric_limits<long>::max();
  options.device = device;
  options.library = library;
  options.titleFolder = title;
  return options;
}
