#pragma once
#include "GE2D/XBaseGameWorld.h"
#include "MiniGames/DerUvad/DerUvadHud.h"

class BaseObject;

// The world of a race: the player's racer drives to "GameLength" against the
// HUD's clock. While a world lives the accelerometer steers (mode 1 with the
// game's rate, threshold and cool-down); its destruction gives the player's
// start settings back.
class DerUvadWorld
    : public TypeInfoSupport<DerUvadWorld, XBaseGameWorld, Tag_Concrete_Class, DefaultObjectCreater<DerUvadWorld>, 0> {
 public:
  // The settings the player starts with and every world leaves behind.
  static constexpr int kIdleMode = 3;
  static constexpr int kIdleRate = 1;
  static constexpr int kSteeringMode = 1;
  static constexpr int kSteeringRate = 3;
  // The accelerometer's threshold is the range divided by this.
  static constexpr int kSensorRangePerStep = 3;

  static void InitializeHook();

  DerUvadWorld();
  ~DerUvadWorld() override;

  void update(float dt) override;
  void render() override;
  HUDBase* getHudManager() override { return &mHud; }
  int HandleSpeechEvent(const WembSound::WembSoundFXInstance*, WembSound::eSFXCallbackMsgType) override { return 0; }
  // The racers read the pad, tilt and touch themselves.
  int InputMsgHandler(const InputMessage&) override { return 1; }
  void showGameEnd(bool) override {}
  int getStateTransitionInfo(unsigned, unsigned) override { return 1; }
  void onStateExit(unsigned, unsigned) override {}
  void onStateEnter(unsigned, unsigned) override {}
  // Strictly beyond the finish.
  int isPlayerArrive() override;
  int isTimeUp() override { return mHud.isTimeUp() ? 1 : 0; }

  DerUvadHud& getDerUvadHud() { return mHud; }
  int getGameLength() const { return mGameLength; }

  // Whether an object is one of the racers, by the registry's kind test on
  // their class names.
  static bool isRacer(const BaseObject* object);
  static bool isRacerClass(const char* className);

 private:
  // The box centre x of an XCharacter player; false without one.
  bool playerCentre(int& x) const;

  DerUvadHud mHud;
  int mGameLength = 0;
};
