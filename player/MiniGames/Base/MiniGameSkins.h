#pragma once
#include <cstdint>
#include <string>

struct _XUIOBJ;
struct XUIMessageInit;

// The two skins a mini-game scene's init data may carry, loaded under a
// fresh visual prefix of the scene (the second one under the prefix and
// "skin2"); a skin that fails is traced and the scene goes on without it.
// Keeps the texts in skin and skin2 and gives the last load's status.
std::int32_t LoadMiniGameSkins(_XUIOBJ* scene, XUIMessageInit const* init, std::string& skin, std::string& skin2);
// Frees the skins loaded that way under the prefix the scene answers with.
void FreeMiniGameSkins(_XUIOBJ* scene, std::string const& skin, std::string const& skin2);
