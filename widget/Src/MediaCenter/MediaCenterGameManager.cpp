// The library's start from the game manager. Its own object file, so that
// users of Initialize(Archive*) alone (tools, fuzz targets) need no game
// manager's type information, which the sanitizers' checks of the call ask for.
#include "Base/WbAssert.h"
#include "MediaCenter/MediaCenter.h"
#include "Tarsith/GameManager.h"

void MediaCenter::Initialize() {
  WB_ASSERT(mGameManager);
  Initialize(&mGameManager->GetArchiver());
}
