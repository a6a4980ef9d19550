#pragma once

// What the service sees of a publisher: its message-type id and one tick.
class MessagePublisherBase {
 public:
  virtual ~MessagePublisherBase() = default;
  virtual void tickMsg(float dt) = 0;
  virtual unsigned getMessageTypeID() const = 0;

  // The service ticks only enabled publishers; owners that tick their
  // publisher themselves clear it.
  bool mEnabled = true;
};
