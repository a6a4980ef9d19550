#pragma once
#include <map>

#include "Base/Singleton.h"
#include "MessageService/MessagePublisherBase.h"

// The process-wide registry of publishers, at most one per message-type id.
// It does not own them; the game manager ticks it once per frame.
class MessageService : public Singleton<MessageService, Tag_Singleton_Manual> {
 public:
  // 0 for null, for a publisher without an id or when the id is taken.
  int insertPublisher(MessagePublisherBase* publisher);
  int removePublisher(unsigned typeID);
  // Removes the entry under the publisher's id, whichever publisher it holds.
  int removePublisher(MessagePublisherBase* publisher);
  MessagePublisherBase* getMessagePublisher(unsigned typeID) const;

  // Every enabled publisher in ascending id order. A publisher may insert or
  // remove publishers, itself included, from inside its tick.
  void tick(float dt);

 private:
  std::map<unsigned, MessagePublisherBase*> mPublishers;
};
