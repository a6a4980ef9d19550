/*
 * Hands out the installed engine state, or a default one while none is installed; the caller keeps
 * ownership.
 */
#include "UserArchive/ArchiveEngineState.h"

namespace {

const ArchiveEngineState gNoEngine;
const ArchiveEngineState* gInstalled = nullptr;

}  // namespace

void ArchiveEngineState::Install(const ArchiveEngineState* state) { gInstalled = state; }

const ArchiveEngineState& ArchiveEngineState::Current() { return gInstalled ? *gInstalled : gNoEngine; }
