#pragma once

namespace Morvanta {
namespace Zuli {

class IEventListener;

class CAudioKio {
 public:
  explicit CAudioKio(const IEventListener* listener = nullptr);
  ~CAudioKio();
  void StopAllAudio();

 private:
  const IEventListener* mListener;
};

}  // namespace Zuli
}  // namespace Morvanta
