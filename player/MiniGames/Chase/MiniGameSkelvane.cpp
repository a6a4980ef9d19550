/*
 * Hands the base driver a maker that builds a new SkelvaneWorld on each call, whatever the
 * parameters.
 */
#include "MiniGames/Chase/MiniGameSkelvane.h"

#include "MiniGames/Chase/SkelvaneWorld.h"

MiniGameSkelvane::MiniGameSkelvane(MiniGameParams const& params)
    : MiniGameVozozerAderi(params, &MiniGameSkelvane::makeSkelvaneWorld) {}

XBaseGameWorld* MiniGameSkelvane::makeSkelvaneWorld(MiniGameParams const&) { return new SkelvaneWorld; }
