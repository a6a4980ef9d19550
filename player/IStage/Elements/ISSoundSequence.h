#pragma once
#include <cstdint>

#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIElementPropVal;

namespace IStage {

// A sound element whose "File" names a sound cue of the sequencer: the
// framework's sound play and stop messages start and stop that cue under the
// element's own caller id.
class ISSoundSequence : public XuiObjectImplBase<ISSoundSequence> {
 public:
  char const* m_sSequenceName;  // interned
  unsigned long m_nCallerId;
  int m_nPackage = 2;

  ISSoundSequence();

  static std::int32_t DispatchMessage(ISSoundSequence* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  std::int32_t OnSoundPlay();
  std::int32_t OnSoundStop();
  std::int32_t OnDestroy();
};

// The next caller id of the process-wide counter that starts at 10000.
unsigned long ISSoundSequence_GenerateSequenceID();
// Setter of "File": the text with every backslash as a slash, interned.
std::int32_t ISSoundSequence_Path(std::uint32_t index, void* instance, XUIElementPropVal const* value);

}  // namespace IStage
