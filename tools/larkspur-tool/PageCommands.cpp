// "page render": a page file drawn headless, as the widget draws it, into a PNG.
#include <limits.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "Canvas/CanvasLayer.h"
#include "FrameCapture.h"
#include "ToolCommand.h"
#include "YGUI/YGUIControl.h"
#include "YGUI/YGUIGrid.h"
#include "YGUI/YGUIRenderLimits.h"

namespace {

// The leading slash makes the match start at a whole folder name, so a folder called "myres" does
// not count as "res".
const char* const kPageFolder = "/res/UI/Page/";
const float kFrameStep = 1.0f / 60.0f;
// Bounds the number of animation steps: an hour at 60 steps a second is about 216000 updates.
const double kMaxSeconds = 3600.0;

// The name and the time of an animation belong together: ParseArgs accepts both or neither.
struct RenderArgs {
  std::string page;
  std::string out;
  int orientation = 0;
  std::string anim;
  bool hasAnim = false;
  double at = 0.0;
  std::string focus;
  std::vector<std::string> disabled;
};

bool ParseArgs(const std::vector<std::string>& args, RenderArgs& out) {
  if (args.size() < 2) return false;
  out.page = args[0];
  out.out = args[1];
  bool hasAt = false;
  // The word after an option is taken as its value whatever it looks like, so "--focus --anim"
  // asks for a control named "--anim".
  for (size_t i = 2; i < args.size(); i += 2) {  // option and value
    if (i + 1 >= args.size()) return false;
    const std::string& value = args[i + 1];
    char* end = nullptr;
    if (args[i] == "--orientation") {
      const long o = std::strtol(value.c_str(), &end, 10);
      if (end == value.c_str() || *end != '\0' || o < 0 || o > 3) return false;
      out.orientation = static_cast<int>(o);
    } else if (args[i] == "--focus") {
      out.focus = value;
    } else if (args[i] == "--disable") {
      out.disabled.push_back(value);
    } else if (args[i] == "--anim") {
      out.anim = value;
      out.hasAnim = true;
    } else if (args[i] == "--at") {
      out.at = std::strtod(value.c_str(), &end);
      // Written as a negated comparison so that "nan", which strtod accepts, is refused too; "inf"
      // fails the upper limit.
      if (end == value.c_str() || *end != '\0' || !(out.at >= 0.0) || out.at > kMaxSeconds) return false;
      hasAt = true;
    } else {
      return false;
    }
  }
  return hasAt == out.hasAnim;
}

// Pictures resolve against the title folder: the one holding "res/UI/Page/"
// with the page, else the page's own folder.
std::string TitleFolder(const std::string& page) {
  // The last match wins: "/t/res/UI/Page/a.xml" gives "/t". The path must be absolute, so that the
  // search for a slash below always finds one.
  const std::string::size_type at = page.rfind(kPageFolder);
  if (at != std::string::npos) return at == 0 ? "/" : page.substr(0, at);
  const std::string::size_type slash = page.rfind('/');
  return slash == 0 ? "/" : page.substr(0, slash);
}

int Render(const std::vector<std::string>& args) {
  RenderArgs parsed;
  if (!ParseArgs(args, parsed)) {
    std::fprintf(stderr,
                 "page render: PAGE.xml OUT.png [--orientation 0-3] [--anim NAME --at SECONDS] "
                 "[--focus CONTROL] [--disable CONTROL]...\n");
    return 2;
  }
  // The page path is made absolute before the working folder changes; a relative one would no
  // longer lead to the file afterwards.
  char resolved[PATH_MAX];
  if (!realpath(parsed.page.c_str(), resolved)) {
    std::fprintf(stderr, "larkspur-tool: no such file: %s\n", parsed.page.c_str());
    return 1;
  }
  const std::string page = resolved;
  // With a null buffer getcwd allocates the result itself, which is why it is freed here.
  char* launcher = getcwd(nullptr, 0);
  const std::string launcherPath = launcher ? launcher : ".";
  std::free(launcher);
  std::string out = parsed.out;
  // The picture is written after the change of folder, so a relative OUT is tied to the starting
  // folder now: "shots/a.png" from "/work" becomes "/work/shots/a.png".
  if (out.empty() || out[0] != '/') out = launcherPath + "/" + out;
  // This changes the folder for the whole process. From here on failures are carried in status
  // instead of returning, so that the grid is destroyed and the folder restored at the end.
  if (chdir(TitleFolder(page).c_str()) != 0) {
    std::fprintf(stderr, "larkspur-tool: cannot enter the title folder of %s\n", page.c_str());
    return 1;
  }

  YGUIGrid grid(nullptr);
  int status = 0;
  try {
    grid.LoadFromXml(page);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "larkspur-tool: %s: %s\n", page.c_str(), error.what());
    status = 1;
  }
  if (status == 0) {
    // A page without a positive width or height gets 480 or 272 in its place, each side on its
    // own.
    const int w = grid.GetWidth() > 0 ? grid.GetWidth() : 480;
    const int h = grid.GetHeight() > 0 ? grid.GetHeight() : 272;
    if (!YGUIRenderLimits::Drawable(w, h)) {
      std::fprintf(stderr, "larkspur-tool: page size %d x %d cannot be drawn\n", grid.GetWidth(), grid.GetHeight());
      status = 1;
    }
    if (status == 0 && parsed.hasAnim && !grid.IsAnimationExist(parsed.anim)) {
      std::fprintf(stderr, "larkspur-tool: the page has no animation \"%s\"\n", parsed.anim.c_str());
      status = 1;
    }
    // The first unknown name sets status, and the remaining names are then skipped without further
    // messages.
    for (const std::string& name : parsed.disabled) {
      YGUIControl* control = status == 0 ? grid.GetControlByName(name) : nullptr;
      if (control) {
        control->Disable();
      } else if (status == 0) {
        std::fprintf(stderr, "larkspur-tool: the page has no control \"%s\"\n", name.c_str());
        status = 1;
      }
    }
    // Focus comes after the disabling, so IsFocusable is asked about the control in its final
    // state.
    if (status == 0 && !parsed.focus.empty()) {
      YGUIControl* control = grid.GetControlByName(parsed.focus);
      if (control && control->IsFocusable()) {
        grid.RequestFocus(control);
      } else {
        std::fprintf(stderr, "larkspur-tool: the page has no focusable control \"%s\"\n", parsed.focus.c_str());
        status = 1;
      }
    }
    if (status == 0) {
      // The controls take their place and their animations' first values.
      grid.Update(0.0f);
      if (parsed.hasAnim) {
        grid.PlayAnime(parsed.anim);
        // Time advances in whole steps, then by the remainder: 0.04 seconds is two steps and about
        // 0.0067. The float step is slightly more than a sixtieth, so 0.5 seconds gives 29 steps
        // and a last one of almost full length.
        const long frames = static_cast<long>(std::floor(parsed.at / kFrameStep));
        for (long i = 0; i < frames; ++i) grid.Update(kFrameStep);
        const float rest = static_cast<float>(parsed.at - double(frames) * kFrameStep);
        if (rest > 0.0f) grid.Update(rest);
      }
      // The layer shows the page upright in the given orientation.
      const bool portrait = parsed.orientation == 1 || parsed.orientation == 3;
      CanvasLayer layer;
      // Orientations 1 and 3 swap the sides: a 480 x 272 page is drawn on a 272 x 480 layer.
      layer.Initialize(0, 0, portrait ? h : w, portrait ? w : h);
      layer.Clear();
      grid.Render(layer, static_cast<EOrientationStatus>(parsed.orientation));
      // Four bytes per pixel are copied out of the layer. The size is widened to size_t before
      // multiplying, so the product is not computed in int.
      const std::vector<uint8_t> rgba(layer.GetBuffer(),
                                      layer.GetBuffer() + std::size_t(layer.GetWidth()) * layer.GetHeight() * 4);
      std::string error;
      if (!ZuliHost::FrameCapture::WritePng(out, rgba, layer.GetWidth(), layer.GetHeight(), error)) {
        std::fprintf(stderr, "larkspur-tool: %s\n", error.c_str());
        status = 1;
      } else {
        std::printf("%s: %d x %d, %d controls\n", parsed.out.c_str(), layer.GetWidth(), layer.GetHeight(),
                    grid.GetControlNum());
      }
      layer.Destroy();
    }
  }
  grid.Destroy();
  // Restores the starting folder so that relative paths mean the same after this command. If that
  // fails the result is 1, even when the picture was written.
  if (chdir(launcherPath.c_str()) != 0) return 1;
  return status;
}

ToolCommand renderCommand("page", "render",
                          "PAGE.xml OUT.png [--orientation O] [--anim NAME --at S] [--focus C] [--disable C]...   "
                          "draw a page file into a PNG",
                          Render, 1, ToolCommand::Input::Xml);

}  // namespace
