// Window keys as the buttons they press, in a window on SDL's dummy display,
// and the window's title.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HostWindow.h"

using ZuliHost::HostWindow;
using ZuliHost::ScriptEvent;

namespace {

// Puts a key event on SDL's own queue, where it waits until the window is polled. The event is
// zeroed first so that fields not set here, such as the modifiers, hold no stray values.
void PushKey(SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

}  // namespace

TEST(HostWindow, ArrowsAndKeysPressTheDeviceButtons) {
  // Must come before Open, since SDL chooses its video driver when the video subsystem starts; a
  // machine without a display could not open the window otherwise.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  HostWindow window;
  std::string error;
  ASSERT_TRUE(window.Open(480, 272, "The Starter", error)) << error;
  EXPECT_EQ(window.Title(), "The Starter");
  struct Case {
    SDL_Keycode key;
    long mask;
  } const cases[] = {
      {SDLK_UP, 0x1}, {SDLK_DOWN, 0x2}, {SDLK_RIGHT, 0x4},    {SDLK_LEFT, 0x8}, {SDLK_z, 0x10},  {SDLK_x, 0x20},
      {SDLK_a, 0x40}, {SDLK_s, 0x80},   {SDLK_RETURN, 0x100}, {SDLK_h, 0x200},  {SDLK_p, 0x400}, {SDLK_b, 0x800},
  };
  for (const Case& c : cases) {
    PushKey(c.key, true);
    PushKey(c.key, false);
    // Press and release are both queued before this one poll, and both must come out, in order:
    // first the key's mask, then 0 for nothing held.
    const std::vector<ScriptEvent> events = window.Poll(7);
    ASSERT_EQ(events.size(), 2u) << SDL_GetKeyName(c.key);
    EXPECT_EQ(events[0].kind, ScriptEvent::Buttons);
    EXPECT_EQ(events[0].args[0], c.mask) << SDL_GetKeyName(c.key);
    EXPECT_EQ(events[1].args[0], 0) << SDL_GetKeyName(c.key);
  }
  // Held together, the arrows add up.
  PushKey(SDLK_RIGHT, true);
  PushKey(SDLK_UP, true);
  const std::vector<ScriptEvent> held = window.Poll(8);
  ASSERT_EQ(held.size(), 2u);
  // Each event carries the whole set of held buttons, not just the one that changed: right (0x4)
  // with up (0x1) gives 0x5.
  EXPECT_EQ(held[1].args[0], 0x5);
}

TEST(HostWindow, IsTitledWithTheBooksNameFromItsFolder) {
  const struct {
    const char* folder;
    const char* name;
  } cases[] = {
      {"/home/a/samples/TheLanternFox", "The Lantern Fox"},
      {"MyBook/", "My Book"},
      {"/t/berry_patch", "berry_patch"},
      {"/t/ABCBook", "ABCBook"},
      {"", "zuli-host"},
      {"/", "zuli-host"},
  };
  // The name is the last folder of the path, with a trailing slash ignored. A space goes in where
  // a capital follows a small letter, so "MyBook/" gives "My Book" but the run of capitals in
  // "ABCBook" stays whole.
  for (const auto& c : cases) EXPECT_EQ(HostWindow::NameOf(c.folder), c.name) << c.folder;
}
