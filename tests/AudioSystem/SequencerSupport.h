#pragma once
#include <sndfile.h>

#include <string>
#include <vector>

#include "IStage/ISSnd.h"
#include "SoundInterfaceSupport.h"

namespace SoundTest {

// A mono Vorbis file at 22050 Hz.
inline void WriteOgg(const std::string& path, double seconds) {
  WriteTone(path, seconds, 0.5f, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
}

// One message an owner received.
struct OwnerMessage {
  _XUIOBJ* owner;
  uint32_t id;
  unsigned long callerId;  // state changes only
  int oldState, newState, flag;
  int code;  // sequence events only
};

inline std::vector<OwnerMessage>& OwnerMessages() {
  static std::vector<OwnerMessage> messages;
  return messages;
}

inline int RecordOwnerMessage(_XUIOBJ* owner, uint32_t id, void* data, uint32_t size) {
  OwnerMessage m{owner, id, 0, -1, -1, -1, -1};
  if (id == IStage::XM_SEQUENCER_STATE_CHANGED && size == IStage::kSequencerStateChangedSize) {
    const auto* p = static_cast<IStage::ISSequencerStateChanged*>(data);
    m.callerId = p->callerId;
    m.oldState = p->oldState;
    m.newState = p->newState;
    m.flag = p->flag;
  } else if (id == IStage::XM_SEQUENCE_EVENT && size == IStage::kSequenceEventSize) {
    m.code = static_cast<IStage::ISSequenceEvent*>(data)->code;
  }
  OwnerMessages().push_back(m);
  return 0;
}

// The interface and the sequencer, with owner messages recorded and the cue
// packages of slots 0 and 1 named by the configuration (files in dir).
class SequencerTest : public SoundInterfaceTest {
 protected:
  void SetUp() override {
    SoundInterfaceTest::SetUp();
    OwnerMessages().clear();
    IStage::ISSnd_SetSequencerMessageSender(RecordOwnerMessage);
  }
  void TearDown() override {
    ISSnd_DestroySequencer();
    IStage::ISSnd_SetSequencerMessageSender(nullptr);
    SoundInterfaceTest::TearDown();
  }
  std::string BookExtra() const override {
    std::string packages;
    for (int n = 0; n < 3; ++n)
      packages += "<node name=\"Pkg_" + std::to_string(n) +
                  "\" nodeType=\"childNode\"><props nodeType=\"nodeProperty\">"
                  "<p name=\"AudioFilePath\" type=\"string\" value=\"" +
                  dir.Path() + "/\"/><p name=\"CuesFileFullPath\" type=\"string\" value=\"" + dir.Path() + "\\cues" +
                  std::to_string(n) + ".xml\"/></props></node>";
    return "<node name=\"SequencePkg\" nodeType=\"childNode\">" + packages + "</node>";
  }
  void WriteCues(int n, const std::string& cues) {
    WriteAll(dir / ("cues" + std::to_string(n) + ".xml"), "<SoundCues>" + cues + "</SoundCues>");
  }
  // One frame as the book engine runs it: the sequencer, then the sound system.
  void SeqFrame(int ms) {
    ISSnd_RunSequencer(ms);
    Frame(ms);
  }
  // The file the channel's node sound plays, "" when none.
  std::string Sounding(int channel) const {
    IStage::ISSequencer* c = IStage::gISSequencer[channel];
    const WembSound::WembSoundFXInstance* instance = c ? WembSound::sndFindInstInfo(c->GetSound()) : nullptr;
    if (!instance || !instance->sfxFileName) return "";
    const std::string& path = *instance->sfxFileName;
    return path.substr(path.rfind('/') + 1);
  }
  std::vector<OwnerMessage> StateChanges(_XUIOBJ* owner) const {
    std::vector<OwnerMessage> out;
    for (const OwnerMessage& m : OwnerMessages())
      if (m.owner == owner && m.id == IStage::XM_SEQUENCER_STATE_CHANGED) out.push_back(m);
    return out;
  }
  int Events(_XUIOBJ* owner, int code) const {
    int n = 0;
    for (const OwnerMessage& m : OwnerMessages()) n += m.owner == owner && m.code == code;
    return n;
  }

  int ownerObjects[4] = {};
  _XUIOBJ* Owner(int i) { return reinterpret_cast<_XUIOBJ*>(&ownerObjects[i]); }
};

}  // namespace SoundTest
