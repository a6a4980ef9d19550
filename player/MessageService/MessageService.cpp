#include "MessageService/MessageService.h"

#include "MessageService/GenMessageTypeID.h"

int MessageService::insertPublisher(MessagePublisherBase* publisher) {
  if (!publisher) return 0;
  const unsigned typeID = publisher->getMessageTypeID();
  if (typeID == kNoMessageTypeID) return 0;
  return mPublishers.emplace(typeID, publisher).second ? 1 : 0;
}

int MessageService::removePublisher(unsigned typeID) { return mPublishers.erase(typeID) ? 1 : 0; }

int MessageService::removePublisher(MessagePublisherBase* publisher) {
  return publisher ? removePublisher(publisher->getMessageTypeID()) : 0;
}

MessagePublisherBase* MessageService::getMessagePublisher(unsigned typeID) const {
  auto found = mPublishers.find(typeID);
  return found == mPublishers.end() ? nullptr : found->second;
}

void MessageService::tick(float dt) {
  // The next entry is looked up again after each tick instead of keeping an
  // iterator, which a publisher removing another one would leave dangling.
  for (auto it = mPublishers.begin(); it != mPublishers.end();) {
    const unsigned typeID = it->first;
    MessagePublisherBase* publisher = it->second;
    if (publisher->mEnabled) publisher->tickMsg(dt);
    it = mPublishers.upper_bound(typeID);
  }
}
