/*
 * Shows RGBA pictures in a software-rendered SDL window and turns mouse and key input into script
 * events. Open has to succeed first: without a window Poll returns an empty list, and without a
 * texture Present returns at once. Between calls Poll keeps the button mask, touch, tilt,
 * orientation and suspend state, so that a button or tilt event carries the whole new state
 * instead of a difference. The picture is stretched by kScale on its way out, and mouse positions
 * are divided by it on their way in.
 */
#include "HostWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "Morvanta/Zuli/ZuliTypes.h"
#include "ZuliHost/QuietStandardError.h"

namespace ZuliHost {

using namespace Morvanta::Zuli;

namespace {

// Zero means the key is no button, which Poll relies on to ignore it.
uint32_t ButtonOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP:
      return kButtonUp;
    case SDLK_DOWN:
      return kButtonDown;
    case SDLK_LEFT:
      return kButtonLeft;
    case SDLK_RIGHT:
      return kButtonRight;
    case SDLK_z:
      return kButtonA;
    case SDLK_x:
      return kButtonB;
    case SDLK_a:
      return kButtonLeftShoulder;
    case SDLK_s:
      return kButtonRightShoulder;
    case SDLK_RETURN:
      return kButtonMenu;
    case SDLK_h:
      return kButtonHint;
    case SDLK_p:
      return kButtonPause;
    case SDLK_b:
      return kButtonBrightness;
    default:
      return 0;
  }
}

// Tilt keys move the sample by this much per press, as far as +-kTiltLimit.
const long kTiltStep = 16;
// Four presses from level reach the limit: 16, 32, 48, 64.
const long kTiltLimit = 64;

ScriptEvent Event(long frame, ScriptEvent::Kind kind, long a = 0, long b = 0, long c = 0) {
  ScriptEvent event;
  event.frame = frame;
  event.kind = kind;
  event.args[0] = a;
  event.args[1] = b;
  event.args[2] = c;
  return event;
}

}  // namespace

// Goes in reverse order of creation. A failed Open leaves mWindow null, so the video subsystem is
// quit here only to match an Open that succeeded.
HostWindow::~HostWindow() {
  if (mTexture) SDL_DestroyTexture(mTexture);
  if (mRenderer) SDL_DestroyRenderer(mRenderer);
  if (mWindow) {
    SDL_DestroyWindow(mWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

bool HostWindow::Open(int width, int height, const std::string& title, std::string& error) {
  // No GL anywhere in the window: an accelerated renderer or window
  // framebuffer would take over the thread's current GL context, which
  // belongs to the application.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Only the display named: SDL would otherwise fall back to a driver that
  // draws nowhere, and a run would go on unseen.
  if (!std::getenv("SDL_VIDEODRIVER")) {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // With both displays named the hint becomes "wayland,x11", which SDL tries in that order.
    std::string drivers = wayland && *wayland ? "wayland" : "";
    if (x && *x) drivers += drivers.empty() ? "x11" : ",x11";
    if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    // A video driver is "not available" when its display does not answer:
    // say that, not which driver gave up.
    error = SDL_GetError();
    if (error.find("not available") != std::string::npos) error = "it cannot be reached";
    return false;
  }
  mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * kScale,
                             height * kScale, 0);
  if (mWindow) mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
  // On a little-endian machine this format lies in memory as R, G, B, A bytes, the order Present
  // is given.
  if (mRenderer)
    mTexture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  // Each object is created only if the one before it was, so a missing texture covers a failure of
  // all three steps. The error is read before the cleanup calls can change it, and the pointers
  // are cleared so that the destructor doesn't free them again.
  if (!mTexture) {
    error = SDL_GetError();
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mWindow) SDL_DestroyWindow(mWindow);
    mRenderer = nullptr;
    mWindow = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // The picture's size, not the window's, which is kScale times larger; Present checks its buffer
  // against it.
  mWidth = width;
  mHeight = height;
  return true;
}

std::string HostWindow::Title() const { return mWindow ? SDL_GetWindowTitle(mWindow) : ""; }

std::string HostWindow::NameOf(const std::string& titleFolder) {
  std::string folder = titleFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is taken.
  // For "/" nothing is left, and the fallback name is used.
  const std::string base = folder.substr(folder.find_last_of('/') + 1);
  if (base.empty() || base == "/" || base == "." || base == "..") return "zuli-host";
  std::string name;
  for (size_t i = 0; i < base.size(); ++i) {
    // Only a lowercase letter followed by an uppercase one gets a space, so "MyABCBook" becomes
    // "My ABCBook".
    if (i > 0 && std::islower(static_cast<unsigned char>(base[i - 1])) &&
        std::isupper(static_cast<unsigned char>(base[i])))
      name += ' ';
    name += base[i];
  }
  return name;
}

std::vector<ScriptEvent> HostWindow::Poll(long frame) {
  std::vector<ScriptEvent> events;
  SDL_Event e;
  while (mWindow && SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        mQuit = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          mExposed = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          mTouching = true;
          events.push_back(Event(frame, ScriptEvent::Touch, e.button.x / kScale, e.button.y / kScale));
        }
        break;
      case SDL_MOUSEMOTION:
        // Movement counts only while the left button holds a touch; a mouse passing over the
        // window sends nothing.
        if (mTouching) events.push_back(Event(frame, ScriptEvent::Touch, e.motion.x / kScale, e.motion.y / kScale));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mTouching) {
          mTouching = false;
          events.push_back(Event(frame, ScriptEvent::Release));
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Without this a held key would keep toggling suspend or stepping the tilt.
        if (e.key.repeat) break;
        const bool down = e.type == SDL_KEYDOWN;
        const SDL_Keycode key = e.key.keysym.sym;
        if (key == SDLK_ESCAPE && down) {
          mQuit = true;
        } else if (key == SDLK_F9 && down) {
          mSuspended = !mSuspended;
          events.push_back(Event(frame, mSuspended ? ScriptEvent::Suspend : ScriptEvent::Resume));
        } else if (key == SDLK_F10 && down) {
          events.push_back(Event(frame, ScriptEvent::Power, kPowerBatteryLow));
        } else if (key == SDLK_o && down) {
          mOrientation = (mOrientation + 1) % 4;
          events.push_back(Event(frame, ScriptEvent::Orientation, mOrientation));
        } else if ((key == SDLK_i || key == SDLK_k || key == SDLK_j || key == SDLK_l) && down) {
          const int axis = (key == SDLK_j || key == SDLK_l) ? 0 : 1;
          const long step = (key == SDLK_l || key == SDLK_k) ? kTiltStep : -kTiltStep;
          // Clamped on both sides: 48 + 16 gives 64, and a further press stays at 64 but still
          // sends an event.
          mTilt[axis] = std::max(-kTiltLimit, std::min(kTiltLimit, mTilt[axis] + step));
          events.push_back(Event(frame, ScriptEvent::Tilt, mTilt[0], mTilt[1], mTilt[2]));
        } else if (key == SDLK_u && down) {
          mTilt[0] = mTilt[1] = mTilt[2] = 0;
          events.push_back(Event(frame, ScriptEvent::Tilt, 0, 0, 0));
        } else if (const uint32_t bit = ButtonOf(key)) {
          // Key releases of mapped buttons arrive here too, since the branches above need a key
          // press. The event holds the full mask, from which HostRunner::Apply works out the
          // changed bits.
          const uint32_t before = mButtons;
          mButtons = down ? (mButtons | bit) : (mButtons & ~bit);
          if (mButtons != before) events.push_back(Event(frame, ScriptEvent::Buttons, static_cast<long>(mButtons)));
        }
        break;
      }
      default:
        break;
    }
  }
  return events;
}

void HostWindow::Present(const std::vector<uint8_t>& rgba) {
  // SDL_UpdateTexture reads mHeight rows of mWidth * 4 bytes, so a shorter buffer would be read
  // past its end.
  if (!mTexture || rgba.size() != static_cast<size_t>(mWidth) * mHeight * 4) return;
  SDL_UpdateTexture(mTexture, nullptr, rgba.data(), mWidth * 4);
  SDL_RenderClear(mRenderer);
  SDL_RenderCopy(mRenderer, mTexture, nullptr, nullptr);
  SDL_RenderPresent(mRenderer);
}

}  // namespace ZuliHost
