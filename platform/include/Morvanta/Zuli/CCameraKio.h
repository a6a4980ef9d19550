#pragma once

namespace Morvanta {
namespace Zuli {

// Camera and microphone service. Capture arrives with the recorder; the
// player only creates and deletes it.
class CCameraKio {
 public:
  CCameraKio();
  ~CCameraKio();
};

}  // namespace Zuli
}  // namespace Morvanta
