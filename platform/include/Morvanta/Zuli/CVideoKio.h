#pragma once

namespace Morvanta {
namespace Zuli {

// Video playback service; nothing of the system plays video, it is only made and deleted.
class CVideoKio {
 public:
  CVideoKio();
  ~CVideoKio();
};

}  // namespace Zuli
}  // namespace Morvanta
