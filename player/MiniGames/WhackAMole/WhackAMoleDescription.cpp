#include "MiniGames/WhackAMole/WhackAMoleDescription.h"

#include "MiniGames/WhackAMole/WhackAMole.h"

MiniGameDescription const& WhackAMoleDescription() {
  static MiniGameDescription const description = [] {
    MiniGameDescription d;
    d.name = "WhackAMole";
    d.make = [](NameValuePairList const& params, void*) -> IMiniGameBase* { return new WhackAMole(params); };
    d.required = {"ConfigPathPrefix"};
    // Its moles, HUD and command texts are in the file of "Path".
    d.files = {"Path"};
    d.commandTexts = "Path";
    return d;
  }();
  return description;
}
