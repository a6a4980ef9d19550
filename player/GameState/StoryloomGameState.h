#pragma once
#include "BaseFramework/IGameState.h"

// The book's game state: its entry names the book, shows up to four logos
// while the engine loads its resources and pushes the main scene; its exit
// ends the engine.
class StoryloomGameState : public IGameState {
 public:
  static const unsigned kStateId = 0;
  static const int kMaxLogos = 4;

  StoryloomGameState() : IGameState(kStateId) {}
  void OnEnterState() override;
  void OnExitState() override;

  // Loads the book engine's skins, layers, levels and sequencer; tests put
  // their own function in its place.
  static int (*sStartEngine)(void*);
  static int StartBookEngine() { return sStartEngine(nullptr); }
  // How many logos the last entry pushed.
  int LogoCount() const { return mLogoCount; }

 private:
  int PushLogos(const char* book);
  int mLogoCount = 0;
};
