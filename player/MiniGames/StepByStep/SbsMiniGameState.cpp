/*
 * Conducts a round of play: entry starts the looping music, opens input and builds a nested state
 * machine with the two cake phases. The machine advances through update() and lasts until exit,
 * which closes input again.
 */
#include "MiniGames/StepByStep/SbsMiniGameState.h"

#include "AudioSystem/PlayParams.h"
#include "AudioSystem/WembSoundInterface.h"
#include "BaseFramework/FSMMachine.h"
#include "IStage/ISSnd.h"
#include "MiniGames/StepByStep/MGStepByStep2.h"
#include "MiniGames/StepByStep/MakingCake_PutCake.h"
#include "MiniGames/StepByStep/MakingCake_PutDecorateAndCream.h"

namespace {
constexpr char const* kMusic = "Data/Pirrows/MiniGame/Sounds/files/baking_game.ogg";
}  // namespace

SbsMiniGameState::SbsMiniGameState(MGStepByStep2* game) : MiniGameState(game), m_pGame(game) {}

SbsMiniGameState::~SbsMiniGameState() { delete m_pPhases; }

void SbsMiniGameState::enter() {
  WembSound::PlayParams params;
  params.playType = WembSound::eSoundPlayType_Loop;
  params.volume = 255;
  params.priority = 128;
  params.pan = 0;
  params.loopCount = 0;
  params.soundType = WembSound::eSoundType_Music;
  params.is3D = 0;
  params.restorable = 1;
  params.hardwareSync = 0;
  MGStepByStep2::musicId = WembSound::sndPlayByFileName(kMusic, &params, nullptr, 0, 0, 0, 0, -1, nullptr);
  WembSound::fadeGlobalSoundVolume(WembSound::eSoundType_Music, 255, 1000, false);
  m_pGame->enableInput(true);
  m_pGame->startPlay();
  // An entry without an exit in between would otherwise leak the earlier machine; deleting null
  // does nothing.
  delete m_pPhases;
  m_pPhases = new FSMMachine(0);
  FSMState* const putCake = new MakingCake_PutCake(m_pGame);
  m_pPhases->addState(putCake);
  m_pPhases->addState(new MakingCake_PutDecorateAndCream(m_pGame));
  // The tierless phase comes first even when a cake still stands; its own check then passes on to
  // decorating.
  m_pPhases->setDefaultState(putCake);
}

void SbsMiniGameState::update(float dt) {
  if (m_pPhases) m_pPhases->update(dt);
}

void SbsMiniGameState::exit() {
  m_pGame->enableInput(false);
  delete m_pPhases;
  // Null keeps update() idle and the destructor from deleting the machine twice.
  m_pPhases = nullptr;
}
