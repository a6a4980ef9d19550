/*
 * Base of the events passed to IEventListener::Notify, with a type fixed at construction.
 */
#pragma once
#include "Morvanta/Zuli/ZuliTypes.h"

namespace Morvanta {
namespace Zuli {

class IEventMessage {
 public:
  explicit IEventMessage(tEventType type) : mType(type) {}
  virtual ~IEventMessage() = default;
  tEventType GetEventType() const { return mType; }
  // Lets code holding only the base copy an event whose concrete class it doesn't know.
  virtual IEventMessage* Clone() const = 0;

 private:
  tEventType mType;
};

}  // namespace Zuli
}  // namespace Morvanta
