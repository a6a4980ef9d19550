#pragma once
// The Lua state that title scripts run in. Scripts are title data, so the
// state keeps them inside the title and stops the runaway ones:
// - the base and string libraries without dofile, loadfile and newproxy (a
//   __gc metamethod of a script's own would run inside the host's collection,
//   where nothing can stop it); loadstring and load take source text only;
// - each host call into the scripts (a chunk, a pcall, a resume) may run a
//   budget of VM instructions, counted by a hook every kHookInterval of them;
//   past it the running script gets a Lua error, and so does every
//   instruction after it until the host has its call back;
// - work a script has done in C counts too: each call has a deadline on the
//   wall clock as well, read at every count hook and once as much work is
//   charged from C; every library function whose work grows with its input
//   (the strings it reads and makes, or the heap for a collection) charges
//   it, so that a loop over one stops and a long call ends in time; the
//   pattern functions charge as they go, and string.rep charges the bytes
//   it makes before it starts;
// - while scripts run, the allocator refuses past a ceiling of live bytes:
//   the script that asked gets Lua's memory error. Host code between these
//   calls is never refused, since an error there has nothing to catch it;
// - xpcall's handler gets the error as it is once the budget is spent: the
//   overrun reaches it inside the count hook, where no hook runs;
// - string pattern matching keeps a budget of its own (LuaPatterns);
// - one chunk cannot change what the next one meets: each outermost host
//   call starts with the globals, string and coroutine tables the state was
//   made with (a script's own globals stay), the string metatable is closed
//   and a thread's globals cannot be replaced (setfenv(0, ...)).
// The automatic collector is stopped; the host collects with CollectStep.
#include <cstddef>

struct lua_State;

class LuaSandbox {
 public:
  // What a state's allocator keeps: its limits, live bytes and budget.
  struct Box;

  static constexpr unsigned long kDefaultInstructionLimit = 50000000;
  static constexpr std::size_t kDefaultMemoryLimit = std::size_t(64) << 20;
  static constexpr int kHookInterval = 1000;
  static constexpr unsigned kDefaultMilliseconds = 10000;

  struct Limits {
    // Instructions one host call may run; 0: no budget (no hook on threads
    // made afterwards).
    unsigned long instructions = kDefaultInstructionLimit;
    // Live bytes of the whole state while scripts run; 0: no ceiling.
    std::size_t bytes = kDefaultMemoryLimit;
    // Wall-clock time one host call may take; 0: no deadline. Checked only
    // with an instruction budget (its hook reads the clock).
    unsigned milliseconds = kDefaultMilliseconds;
  };

  // Null when no state can be made. Close it with Close, never lua_close.
  static lua_State* NewState(const Limits& limits);
  static void Close(lua_State* L);

  // Both do nothing for a state NewState did not make.
  static void SetLimits(lua_State* L, const Limits& limits);
  static Limits GetLimits(lua_State* L);
  static std::size_t LiveBytes(lua_State* L);

  // The frame's collection: one small step, and a full collection once the
  // live bytes pass half the ceiling (garbage counts against it, and small
  // steps alone may never catch up); the automatic collector stays stopped.
  static void CollectStep(lua_State* L);

  // Counts work done outside the VM (in C, for a script) against the
  // running call's budget; past it the script gets the budget's error.
  static void Charge(lua_State* L, unsigned long instructions);

  // One host call into the scripts, for as long as it lives. The outermost
  // of nested calls starts the instruction budget anew.
  class Run {
   public:
    explicit Run(lua_State* L);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

   private:
    Box* mBox;
  };
};
