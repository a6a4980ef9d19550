// Zeb texts and whack-a-mole files. A first byte below 128 makes the rest a
// command text, run once for a mole with a recording stand-in as the game;
// otherwise the rest is a whack-a-mole file: its texts are collected and
// run the same way, then a game configured from it plays 100 frames with
// taps. The game looks for a scene and a HUD that are not there.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ConfigSystem/ConfigFile.h"
#include "MiniGames/WhackAMole/WhackAMole.h"
#include "ZebCheck.h"

namespace {

// Texts past this length only repeat what shorter ones find, slowly.
constexpr std::size_t kMaxInput = 4096;
constexpr std::size_t kMaxTexts = 64;

// The file the game reads its "Path" from: inside the working folder, which
// is a fresh temporary one.
char const* GameFile() {
  static std::string name;
  if (name.empty()) {
    char folder[] = "/tmp/fuzz-zeb-XXXXXX";
    if (mkdtemp(folder) && chdir(folder) == 0) name = "wam.xml";
  }
  return name.c_str();
}

void PlayGame() {
  MiniGameParams params;
  params.prefix = "Book.Fuzz.WhackAMole.";
  params.path = GameFile();
  WhackAMole game(params);
  game.enter();
  std::int32_t handled = 0;
  game.onTransitionStart(nullptr, handled);
  game.update(0);
  game.swichState(4);
  for (int frame = 0; frame < 100; ++frame) {
    game.update(1.0f / 60.0f);
    if (frame % 7 == 0) {
      MouseEventArgs tap{nullptr, static_cast<float>(frame * 4), 100.0f};
      game.mouseDown(tap);
    }
  }
  game.swichState(5);
  game.update(1.0f / 60.0f);
  game.swichState(7);
  game.update(1.0f / 60.0f);
  game.exit();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > kMaxInput) return 0;
  std::string const rest(reinterpret_cast<char const*>(data) + 1, size - 1);
  if (data[0] < 128) {
    ZebCheck::Run({"text", rest, true});
    return 0;
  }
  char const* path = GameFile();
  if (!*path) return 0;
  if (FILE* f = std::fopen(path, "wb")) {
    std::fwrite(rest.data(), 1, rest.size(), f);
    std::fclose(f);
  }
  ConfigFile file;
  if (!file.load(path)) return 0;
  std::size_t run = 0;
  for (ZebCheck::Text const& text : ZebCheck::Collect(file)) {
    if (++run > kMaxTexts) break;
    ZebCheck::Run(text);
  }
  PlayGame();
  return 0;
}
