// The smallest game: a name and a maker. Its game does nothing and is over
// at once.
#include "MiniGames/Base/IMiniGameBase.h"
#include "MiniGames/Base/MiniGameDescription.h"

namespace {

class PebbleGame : public IMiniGameBase {
 public:
  using IMiniGameBase::IMiniGameBase;

  int enter() override { return 0; }
  int exit() override { return 0; }
  int isMiniGameOver() override { return 1; }
  int render(XUIMessageRender*) override { return 0; }
  int update(float) override { return 0; }
};

}  // namespace

MiniGameDescription const& PebbleDescription() {
  static MiniGameDescription const description = [] {
    MiniGameDescription d;
    d.name = "Pebble";
    d.make = [](MiniGameParams const& params, void*) -> IMiniGameBase* { return new PebbleGame(params); };
    return d;
  }();
  return description;
}
