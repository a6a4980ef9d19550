#include "MiniGames/Thrumbo/ThrumboDescription.h"

#include "MiniGames/Thrumbo/ISThrumboMiniGame.h"
#include "UserArchive/ArchiveMess.h"

MiniGameDescription const& ThrumboDescription() {
  static MiniGameDescription const description = [] {
    MiniGameDescription d;
    d.name = "Thrumbo";
    d.make = [](NameValuePairList const& params, void* outer) -> IMiniGameBase* {
      return new IStage::ISThrumboMiniGame(params, outer);
    };
    d.sceneClass = "ISThrumboScene";
    d.files = {"ConfigFilePath"};
    // Its scene asks for slot 3's tutorial word whichever slot it has.
    d.words.family = "the bongo car";
    d.words.tutorial = ArchiveMess::eWord_MiniGameTutorial3;
    return d;
  }();
  return description;
}
