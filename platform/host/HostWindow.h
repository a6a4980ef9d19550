#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "EventScript.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace ZuliHost {

// The device screen in a window, scaled 2x: the mouse is the touch screen and
// keys are the buttons (map in the README). Input becomes script events.
class HostWindow {
 public:
  static const int kScale = 2;

  HostWindow() = default;
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  // False (with `error`) when no window opens on the display that DISPLAY or
  // WAYLAND_DISPLAY names: never a stand-in off the screen.
  bool Open(int width, int height, const std::string& title, std::string& error);
  bool IsOpen() const { return mWindow != nullptr; }
  std::string Title() const;
  // The book's name as the window shows it, from its folder's name:
  // "…/TheLanternFox" is "The Lantern Fox".
  static std::string NameOf(const std::string& titleFolder);
  // Window input since the last call, as events of the current frame.
  std::vector<ScriptEvent> Poll(long frame);
  bool QuitRequested() const { return mQuit; }
  void Present(const std::vector<uint8_t>& rgba);
  // Whether the window was uncovered or resized since the last call: it
  // shows the picture again even when the picture is the same.
  bool TakeExposed() {
    const bool exposed = mExposed;
    mExposed = false;
    return exposed;
  }

 private:
  SDL_Window* mWindow = nullptr;
  SDL_Renderer* mRenderer = nullptr;
  SDL_Texture* mTexture = nullptr;
  int mWidth = 0;
  int mHeight = 0;
  uint32_t mButtons = 0;
  bool mTouching = false;
  bool mQuit = false;
  bool mExposed = false;
  bool mSuspended = false;
  int mOrientation = 0;
  long mTilt[3] = {0, 0, 0};
};

}  // namespace ZuliHost
