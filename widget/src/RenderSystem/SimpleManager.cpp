/*
 * Frees the registered items, whatever their reference counts, with the registry.
 */
#include "RenderSystem/SimpleManager.h"

SimpleManager::~SimpleManager() {
  for (const auto& named : mNameToID) doDelete(named.second);
  for (auto& entry : mIDToItem) delete entry.second;
  mNameToID.clear();
  mIDToItem.clear();
}
