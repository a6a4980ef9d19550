#include "Morvanta/Zuli/CCameraKio.h"

namespace Morvanta {
namespace Zuli {

CCameraKio::CCameraKio() = default;
CCameraKio::~CCameraKio() = default;

}  // namespace Zuli
}  // namespace Morvanta
