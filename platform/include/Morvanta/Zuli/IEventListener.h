#pragma once
#include <initializer_list>
#include <vector>

#include "Morvanta/Zuli/IEventMessage.h"

namespace Morvanta {
namespace Zuli {

// Receives the events of the types in its table, on the application's thread,
// between the platform's calls of the application, while it is registered.
class IEventListener {
 public:
  IEventListener(const tEventType* types, int count);
  explicit IEventListener(std::initializer_list<tEventType> types);
  virtual ~IEventListener();
  IEventListener(const IEventListener&) = delete;
  IEventListener& operator=(const IEventListener&) = delete;

  virtual int Notify(const IEventMessage& message) = 0;

  bool Handles(tEventType type) const;
  const std::vector<tEventType>& HandledTypes() const { return mTypes; }

 private:
  std::vector<tEventType> mTypes;
};

}  // namespace Zuli
}  // namespace Morvanta
