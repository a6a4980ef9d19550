// "text render": text laid out and drawn by the player's font system into the
// GL pbuffer, written as a PNG, for authors and checks.
#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/DefaultFontData.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/XFontManager.h"
#include "ScreenPng.h"
#include "ToolCommand.h"

namespace {

const char kUsage[] = "--font FILE|[DefaultFont] --size N --width W [--flags F] TEXT OUT.png";
const int kScreenWidth = Morvanta::Zuli::ZuliOpenGLConfig::kWidth;
const int kScreenHeight = Morvanta::Zuli::ZuliOpenGLConfig::kHeight;

// The defaults double as "not given": parse refuses an empty font or a zero width, and a zero size
// unless the font is the built-in one.
struct RenderOptions {
  std::string font;
  unsigned size = 0;
  int width = 0;
  unsigned flags = 0;
  std::string text;
  std::string out;
};

bool parseNumber(const std::string& text, unsigned long& value) {
  char* end = nullptr;
  // Base 0 takes the prefixes of C, so "0x10" is 16 and "010" is 8. The whole text has to be used
  // up: "12px" stops at the p and fails. Empty text would pass that test, hence its own check.
  value = std::strtoul(text.c_str(), &end, 0);
  return !text.empty() && *end == '\0';
}

bool parse(const std::vector<std::string>& args, RenderOptions& options) {
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    unsigned long value = 0;
    const bool hasValue = i + 1 < args.size();
    // Each option takes its value by moving i on. When a value fails its test, a still holds the
    // option's name, so the chain runs on to the "--" branch: "--size 300" ends there.
    if (a == "--font" && hasValue) {
      options.font = args[++i];
    } else if (a == "--size" && hasValue && parseNumber(args[++i], value) && value <= 255) {
      options.size = static_cast<unsigned>(value);
    } else if (a == "--width" && hasValue && parseNumber(args[++i], value) && value <= 4096) {
      options.width = static_cast<int>(value);
    } else if (a == "--flags" && hasValue && parseNumber(args[++i], value)) {
      options.flags = static_cast<unsigned>(value);
    } else if (a.compare(0, 2, "--") == 0) {
      // Unknown options, options without a value and values out of range all end here. A text to
      // draw that begins with "--" is refused as well.
      return false;
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2 || options.font.empty() || options.width <= 0) return false;
  options.text = positional[0];
  options.out = positional[1];
  // The built-in font is loaded with its own parameters and needs no size; a font file does.
  return options.size != 0 || options.font == kDefaultFontName;
}

XFont* loadFont(const RenderOptions& options) {
  XFontManager& fonts = XFontManager::instance();
  if (options.font == kDefaultFontName) return fonts.loadFont(DefaultFontInitParam(), true);
  // The font manager reads fonts from its folder: make it the file's.
  const size_t slash = options.font.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : options.font.substr(0, slash);
  // "fonts/a.ttf" splits into the folder "fonts" and the file "a.ttf"; a bare "a.ttf" is looked
  // for in ".".
  const std::string file = slash == std::string::npos ? options.font : options.font.substr(slash + 1);
  // strcpy also writes the closing null, so the longest folder that fits is one character shorter
  // than kPathSize.
  if (folder.size() >= XFontManager::kPathSize) {
    std::fprintf(stderr, "font folder too long: %s\n", folder.c_str());
    return nullptr;
  }
  std::strcpy(XFontManager::sPath, folder.c_str());
  // Italic and bold are picked from the flags at load time, and runRender passes the same flags to
  // draw again.
  return fonts.loadFont(file.c_str(), options.size, 0, 0, (options.flags & kTextItalic) != 0,
                        (options.flags & kTextBold) != 0, true, true);
}

int runRender(const std::vector<std::string>& args) {
  RenderOptions options;
  if (!parse(args, options)) {
    std::fprintf(stderr, "usage: storyloom-tool text render %s\n", kUsage);
    return 2;
  }
  if (!ToolCommand::OutputMayBeWritten(options.out)) return 1;
  if (options.font != "[DefaultFont]" && !ToolCommand::InputIs(options.font, ToolCommand::Input::Font)) return 1;
  // Declared before the font is loaded and destroyed only on return, so the clean-up at the end of
  // the function still has its context.
  Morvanta::Zuli::ZuliOpenGLConfig gl(4, 12);
  if (!gl.IsValid()) {
    std::fputs("no GL pbuffer\n", stderr);
    return 1;
  }
  // Only a written PNG sets this to 0. The failures below print their line and fall through
  // instead of returning, so that the clean-up runs for them too.
  int status = 1;
  if (XFont* font = loadFont(options)) {
    glViewport(0, 0, kScreenWidth, kScreenHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    GLPort::tglApplyColor4();
    XFontManager::begin(0, 0, kScreenWidth, kScreenHeight);
    XFontManager::instance().draw(font->mSlot, options.text.c_str(), 0, 0, options.width, kScreenHeight, options.flags,
                                  nullptr);
    XFontManager::end();
    // Waits until the drawing is done before the pixels are read back.
    glFinish();
    std::vector<uint8_t> rgba;
    if (gl.ReadFrame(rgba) && WriteScreenPng(options.out, rgba))
      status = 0;
    else
      std::fprintf(stderr, "cannot write %s\n", options.out.c_str());
  } else {
    std::fprintf(stderr, "cannot load font %s\n", options.font.c_str());
  }
  // The fonts go before their textures, and everything before the context.
  delete XFontManager::instance_;
  XFontManager::instance_ = nullptr;
  RH_UninitRenderSystem();
  return status;
}

const ToolCommand kRender("text", "render", kUsage, runRender);

}  // namespace
