#include "MiniGames/Chase/MiniGameSkelvane.h"

#include "MiniGames/Chase/SkelvaneWorld.h"

MiniGameSkelvane::MiniGameSkelvane(NameValuePairList const& params)
    : MiniGameVozozerAderi(params, &MiniGameSkelvane::makeSkelvaneWorld) {}

XBaseGameWorld* MiniGameSkelvane::makeSkelvaneWorld(NameValuePairList const&) { return new SkelvaneWorld; }
