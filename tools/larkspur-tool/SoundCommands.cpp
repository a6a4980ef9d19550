// "sound render": one cue of a sound project mixed into a WAV file, as the
// widget's audio device plays it, on a virtual clock.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Sound/SoundProject.h"
#include "Sound/TarsithAudioDevice.h"
#include "ToolCommand.h"
#include "ZuliHost/QuietStandardError.h"
#include "ZuliHost/AudioMixer.h"
#include "ZuliHost/DeviceClock.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

const double kFrameSeconds = 1.0 / 60.0;
const double kDefaultLimitSeconds = 60.0;

// The title folder of a project at TITLE/res/Sound/NAME: the device plays
// "res/Sound/" + each file name from there.
std::string TitleOf(const std::string& project) {
  const size_t slash = project.rfind('/');
  const std::string folder = slash == std::string::npos ? "./" : project.substr(0, slash + 1);
  return folder + "../../";
}

int Render(const std::vector<std::string>& args) {
  if (args.size() != 3 && args.size() != 5) return 2;
  double seconds = -1;
  if (args.size() == 5) {
    if (args[3] != "--seconds") return 2;
    char* end = nullptr;
    seconds = std::strtod(args[4].c_str(), &end);
    if (end == args[4].c_str() || *end != '\0' || !(seconds > 0) || seconds > 3600) {
      std::fprintf(stderr, "larkspur-tool: --seconds takes a time from 0 to 3600\n");
      return 2;
    }
  }
  const std::string& projectPath = args[0];
  const std::string& cueName = args[1];
  SoundProject check;
  try {
    check.loadFromFile(projectPath);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "larkspur-tool: %s\n", error.what());
    return 1;
  }
  if (!check.getSoundCueByName(cueName)) {
    std::fprintf(stderr, "larkspur-tool: no cue %s in %s\n", cueName.c_str(), projectPath.c_str());
    return 1;
  }

  ZuliHost::DeviceStorage::Get().SetDefaultTitlePath(TitleOf(projectPath));
  ZuliHost::DeviceClock::Get().UseVirtual(true);
  std::string error;
  if (!ZuliHost::AudioMixer::Get().Open(args[2], error)) {
    std::fprintf(stderr, "larkspur-tool: %s\n", error.c_str());
    return 1;
  }
  // Until the cue ends (a cue looping for ever stops at the limit), or for the time asked.
  const double limit = seconds > 0 ? seconds : kDefaultLimitSeconds;
  const int frames = static_cast<int>(std::ceil(limit / kFrameSeconds - 1e-9));
  TarsithAudioDevice* device = TarsithAudioDevice::sCreate();
  device->Initialize(projectPath);
  device->playSoundCue(cueName, 0.0f);
  int frame = 0;
  for (; frame < frames && (seconds > 0 || device->isSoundCuePlaying(cueName)); ++frame) {
    ZuliHost::DeviceClock::Get().AdvanceFrame();
    device->update(static_cast<float>(kFrameSeconds));
  }
  {
    // The device's farewell line is the recorder's trace, not a result.
    ZuliHost::QuietStandardError quiet(ZuliHost::QuietStandardError::kOutput);
    AudioDevice::sDestroy();
  }
  ZuliHost::AudioMixer::Get().Close();
  std::printf("%s: %s, %.3f s\n", args[2].c_str(), cueName.c_str(), frame * kFrameSeconds);
  return 0;
}

ToolCommand renderCommand(
    "sound", "render",
    "PROJECT CUE OUT.wav [--seconds S]   the cue mixed into a WAV file (PROJECT in TITLE/res/Sound/)", Render, 1,
    ToolCommand::Input::Xml);

}  // namespace
