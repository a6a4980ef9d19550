// "MicroModsConfig.xml" through the three content-module readers: each input
// is the file; a second load must give the same lists.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "MediaCenter/MicroModFizzograph.h"
#include "MediaCenter/MicroModLumbrisk.h"
#include "MediaCenter/MicroModTalvenor.h"
#include "TempFolder.h"

namespace {

TempFolder* gFolder = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The readers trace refused files on standard output.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  gFolder = new TempFolder("/dev/shm");
  std::atexit([] { delete gFolder; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The slash is part of the string, so the file name can be appended directly here and the
  // readers get the same folder text.
  const std::string folder = gFolder->Path() + "/";
  // Opening with "wb" cuts the file to nothing first, so a short input keeps no tail of the one
  // before it, and an empty input still leaves an empty file.
  if (FILE* file = std::fopen((folder + "MicroModsConfig.xml").c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  MicroModFizzograph drawing;
  drawing.SetMicroModPath(folder);
  drawing.LoadMicroModFromFile();
  volatile int32_t counts = drawing.GetBrushNum() + drawing.GetStampNum() + drawing.GetFrameNum();
  (void)counts;

  MicroModTalvenor stories;
  stories.SetMicroModPath(folder);
  const bool storiesLoaded = stories.LoadMicroModFromFile();
  size_t letters = 0;
  for (const TalvenorStory& story : *stories.GetStoryVec()) letters += story.storyName.size();
  const int storyCount = stories.GetStoryNum();
  // The second load goes into the same object on purpose. A reader that appended to its list
  // instead of refilling it would go from 3 stories to 6 and abort here.
  if (stories.LoadMicroModFromFile() != storiesLoaded || stories.GetStoryNum() != storyCount) std::abort();

  MicroModLumbrisk missions;
  missions.SetMicroModPath(folder);
  missions.LoadMicroModFromFile();
  for (const LumbriskMission& mission : *missions.GetMissionVec()) letters += mission.missionName.size();
  // The volatile store keeps the sum in use, so the walk over the names can't be dropped as dead
  // code.
  volatile size_t sink = letters;
  (void)sink;
  return 0;
}
