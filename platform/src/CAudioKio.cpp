#include "Morvanta/Zuli/CAudioKio.h"

namespace Morvanta {
namespace Zuli {

CAudioKio::CAudioKio(const IEventListener* listener) : mListener(listener) {}
CAudioKio::~CAudioKio() = default;

// Nothing plays yet: playback arrives with the sound system.
void CAudioKio::StopAllAudio() {}

}  // namespace Zuli
}  // namespace Morvanta
