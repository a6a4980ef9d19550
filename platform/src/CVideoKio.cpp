#include "Morvanta/Zuli/CVideoKio.h"

namespace Morvanta {
namespace Zuli {

CVideoKio::CVideoKio() = default;
CVideoKio::~CVideoKio() = default;

}  // namespace Zuli
}  // namespace Morvanta
