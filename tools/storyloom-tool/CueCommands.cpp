// "cue render": one cue of a cue package played through the sound sequencer
// headless, with what the platform mixed written to a WAV file.
#include <cstdio>
#include <string>
#include <vector>

#include "AudioSystem/WembSoundInterface.h"
#include "IStage/ISSnd.h"
#include "ToolCommand.h"
#include "ZuliHost/AudioMixer.h"
#include "ZuliHost/DeviceClock.h"

namespace {

using IStage::ISSequencer;

const char kUsage[] = "PACKAGE.xml CUE OUT.wav   play one cue of a cue package into a WAV file";
// A cue that has not ended by then is cut off.
const int kLongestRenderMs = 120000;
// Whole milliseconds per frame, so the sequencer's waits and the clock agree.
const int kFrameMs = 20;
const unsigned long kRenderCaller = 1;

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int runRender(const std::vector<std::string>& args) {
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: storyloom-tool cue render %s\n", kUsage);
    return 2;
  }
  if (!ToolCommand::OutputMayBeWritten(args[2])) return 1;
  ZuliHost::DeviceClock& clock = ZuliHost::DeviceClock::Get();
  clock.UseVirtual(true);
  std::string error;
  if (!ZuliHost::AudioMixer::Get().Open(args[2], error)) {
    std::fprintf(stderr, "storyloom-tool: %s\n", error.c_str());
    return 1;
  }
  WembSound::sndInit();
  int status = 0;
  // The package's sounds sit beside it.
  if (ISSequencer::Load(folderOf(args[0]), args[0], 0, ISSequencer::s_NameToSoundCue[0]) != 0) {
    std::fprintf(stderr, "storyloom-tool: cannot read the cue package %s\n", args[0].c_str());
    status = 1;
  } else if (ISSequencer::s_NameToSoundCue[0].cues.count(args[1]) == 0) {
    std::fprintf(stderr, "storyloom-tool: no cue %s in %s\n", args[1].c_str(), args[0].c_str());
    status = 1;
  } else {
    ISSnd_BindSequenceStopEvent(IStage::ISSequenceStopEvent());
    ZuliHost::AudioMixer::Get().Sync();  // the mix starts with the cue
    if (ISSnd_PlaySequence(args[1].c_str(), kRenderCaller, ISSequencer::eSeqType_Auto, 0, 0, nullptr, 0) != 0) {
      std::fprintf(stderr, "storyloom-tool: cue %s did not start\n", args[1].c_str());
      status = 1;
    }
  }
  for (int at = 0; status == 0 && at < kLongestRenderMs && ISSnd_IsSequencePlaying(kRenderCaller); at += kFrameMs) {
    clock.Advance(static_cast<uint64_t>(kFrameMs) * 1000u);
    ISSnd_RunSequencer(kFrameMs);
    const float ms = static_cast<float>(kFrameMs);
    WembSound::sndUpdate(ms);
  }
  ZuliHost::AudioMixer::Get().Sync();
  ISSnd_DestroySequencer();
  WembSound::sndUnInit();
  // A failed render leaves the output as it was: only the writer's own temporary goes.
  ZuliHost::AudioMixer::Get().Close(status == 0);
  return status;
}

const ToolCommand kRender("cue", "render", kUsage, runRender, 1, ToolCommand::Input::Xml);

}  // namespace
