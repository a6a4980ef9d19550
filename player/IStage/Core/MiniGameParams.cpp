/*
 * Finds a launch's text by its key, and carries a parameter block to a scene in one message that
 * the receiver unpacks with the matching reader.
 */
#include "IStage/Core/MiniGameParams.h"

#include "IStage/Core/ISEngineMessages.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"

// Returns the address of the field itself, not a copy, which lets the header's non-const overload
// hand it out for writing. Keys must match exactly, including case.
std::string const* MiniGameParams::text(std::string const& key) const {
  struct Key {
    char const* name;
    std::string MiniGameParams::*field;
  };
  static Key const kKeys[] = {
      {"ConfigPathPrefix", &MiniGameParams::prefix},   {"Path", &MiniGameParams::path},
      {"ConfigFilePath", &MiniGameParams::configFile}, {"MiniGameConfigPath", &MiniGameParams::node},
      {"BasePath", &MiniGameParams::basePath},
  };
  for (Key const& k : kKeys)
    if (key == k.name) return &(this->*k.field);
  return nullptr;
}

namespace IStage {

std::int32_t ISSendMiniGameParams(_XUIOBJ* scene, ISMessageMiniGameParams const& params) {
  XUIMessage message;
  XuiMessage(&message, XM_SET_MINI_GAME_PARAMS);
  // The block's size tells the record: a receiver reads no other.
  message.pvData = const_cast<ISMessageMiniGameParams*>(&params);
  message.cbData = sizeof(ISMessageMiniGameParams);
  return XuiSendMessage(XuiGetOuter(scene), &message);
}

ISMessageMiniGameParams const* ISMiniGameParamsOf(XUIMessage const* message) {
  // The id and the exact size are both checked before the cast, so another message gives null.
  if (!message || message->dwMessage != XM_SET_MINI_GAME_PARAMS || message->cbData != sizeof(ISMessageMiniGameParams))
    return nullptr;
  return static_cast<ISMessageMiniGameParams const*>(message->pvData);
}

}  // namespace IStage
