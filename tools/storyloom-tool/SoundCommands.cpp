// "sound render": one sound of a sound list played through the sound system
// headless, with what the platform mixed written to a WAV file.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AudioSystem/WembSoundFXBank.h"
#include "AudioSystem/WembSoundSystem.h"
#include "ToolCommand.h"
#include "ZuliHost/AudioMixer.h"
#include "ZuliHost/DeviceClock.h"

namespace {

using namespace WembSound;

const char kUsage[] = "SOUNDLIST.xml NAME OUT.wav [--seconds S]   play one sound of a sound list into a WAV file";
// Without --seconds a sound plays to its end; a loop stops here.
const double kLongestRender = 60.0;
const float kFrameMs = 1000.0f / 60.0f;

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int runRender(const std::vector<std::string>& args) {
  if (args.size() != 3 && !(args.size() == 5 && args[3] == "--seconds")) {
    std::fprintf(stderr, "usage: storyloom-tool sound render %s\n", kUsage);
    return 2;
  }
  double seconds = 0;
  if (args.size() == 5) {
    char* end = nullptr;
    seconds = std::strtod(args[4].c_str(), &end);
    if (*end || !(seconds > 0 && seconds <= kLongestRender)) {
      std::fprintf(stderr, "storyloom-tool: --seconds must be above 0 and at most %g\n", kLongestRender);
      return 2;
    }
  }
  if (!ToolCommand::OutputMayBeWritten(args[2])) return 1;
  ZuliHost::DeviceClock& clock = ZuliHost::DeviceClock::Get();
  clock.UseVirtual(true);
  std::string error;
  if (!ZuliHost::AudioMixer::Get().Open(args[2], error)) {
    std::fprintf(stderr, "storyloom-tool: %s\n", error.c_str());
    return 1;
  }
  WembSoundSystem* system = nullptr;
  WembSoundSystem::create(&system);
  system->initialize(nullptr);
  WembSoundFXBank* bank = new WembSoundFXBank;
  bank->initialize(system);
  const int loaded = bank->loadSoundFXFile(args[0].c_str(), folderOf(args[0]).c_str());
  system->manageSFXBank(bank);
  int status = 0;
  SFXInstID id = -1;
  if (loaded != kHSndOk) {
    std::fprintf(stderr, "storyloom-tool: cannot read the sound list %s\n", args[0].c_str());
    status = 1;
  } else if (system->getSFXID(args[1]) == -1) {
    std::fprintf(stderr, "storyloom-tool: no sound %s in %s\n", args[1].c_str(), args[0].c_str());
    status = 1;
  } else if (system->play(system->getSFXID(args[1]), &id, -1, nullptr, 0, 0, 0, 0, 0, -1, nullptr) < 0) {
    std::fprintf(stderr, "storyloom-tool: sound %s did not start\n", args[1].c_str());
    status = 1;
  }
  if (status == 0) {
    const double until = seconds > 0 ? seconds : kLongestRender;
    ZuliHost::AudioMixer::Get().Sync();  // the mix starts with the sound
    for (double at = 0; at < until; at += kFrameMs / 1000.0) {
      if (seconds <= 0 && !system->isValid(id, -1)) break;
      clock.Advance(static_cast<uint64_t>(kFrameMs * 1000.0f));
      system->update(kFrameMs);
    }
    ZuliHost::AudioMixer::Get().Sync();
  }
  WembSoundSystem::destroy(system);
  // A failed render leaves the output as it was: only the writer's own temporary goes.
  ZuliHost::AudioMixer::Get().Close(status == 0);
  return status;
}

const ToolCommand kRender("sound", "render", kUsage, runRender, 1, ToolCommand::Input::Xml);

}  // namespace
