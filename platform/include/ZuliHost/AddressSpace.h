#pragma once
// The address space a process may still map under its limit (ulimit -v).
// Some libraries crash instead of failing when an allocation of theirs is
// refused (the display's driver as it starts); before their entry points the
// platform asks for the room they were measured to need and says one line
// when it is not there.
#include <cstddef>

class AddressSpace {
 public:
  // MiB left under the limit; SIZE_MAX without one.
  static std::size_t LeftMiB();

  // True when `mib` are left; otherwise says "WHO: about L MiB of address
  // space are left (ulimit -v), less than the MIB MiB WHAT needs".
  static bool Room(std::size_t mib, const char* who, const char* what);
};
