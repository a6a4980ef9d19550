/*
 * Provides the companion's settings, sound, animations and rules for changing state, while its
 * AIBehavior does the deciding. The behaviour is bound to the pet before the entity is
 * initialized, and the settings are read after that. Each update first keeps the sound going, then
 * runs the entity, then the behaviour.
 */
#include "MiniGames/DerUvad/Pet.h"

#include "AudioSystem/WembSoundInterface.h"
#include "Base/Trace.h"
#include "BaseFramework/StateMachine.h"
#include "ConfigSystem/ConfigFile.h"
#include "GE2D/GameObjects/XCharacter.h"

template TypeInfo TypeInfoSupport<Pet, XEntity, Tag_Concrete_Class, DefaultObjectCreater<Pet>, 0>::mTypeInfo;

namespace {

const unsigned kStates = XCharacter::kStateCount;

// The allowed changes: every one from state 0, from the others their row.
struct PetTransitions {
  // Indexed by the state being left, then the state being entered. Entries start at 0, so a change
  // is refused unless the constructor allows it.
  unsigned char allowed[kStates][kStates] = {};
  PetTransitions() {
    for (unsigned to = 0; to < kStates; ++to) allowed[0][to] = 1;
    struct Row {
      unsigned from;
      std::initializer_list<unsigned> to;
    };
    // The rows name states up to 31, so kStateCount must be at least 32 or the writes below leave
    // the array. A state above 0 without a row, such as 12, can't be left through this table.
    const Row rows[] = {
        {1, {2, 3, 13, 17, 19, 28, 31}},
        {2, {1, 2, 3, 10, 11, 13, 19, 20, 24, 27, 31}},
        {3, {1, 2, 3, 13, 19, 31}},
        {10, {2, 11, 27}},
        {11, {11}},
        {13, {13, 20, 31}},
        {17, {17, 19}},
        {19, {20}},
        {20, {2, 21}},
        {21, {1}},
        {24, {2, 10, 11}},
        {27, {2, 10, 11}},
        {28, {1}},
        {31, {1}},
    };
    // For example, the row of state 10 allows 2, 11 and 27, so a change from 10 to 1 stays
    // refused.
    for (const Row& row : rows)
      for (unsigned to : row.to) allowed[row.from][to] = 1;
  }
};

float readFloat(const char* key) {
  float value = 0;
  gConfigFile.getProperty_Real(key, value);
  return value;
}

}  // namespace

Pet::Pet() = default;

// Without this the current sound could play on after the pet is gone.
Pet::~Pet() { WembSound::sndStopSound(mSoundInstance); }

int Pet::initialize(const XInitialParams* params) {
  mBehavior.init(this);
  const int made = XEntity::initialize(params);
  mNormalSpeed = readFloat("Pet_NormalSpeed");
  mFastSpeed = readFloat("Pet_FastSpeed");
  mSlowSpeed = readFloat("Pet_SlowSpeed");
  mGravity = readFloat("Pet_Gravity");
  mShortDistance = readFloat("Pet_ShortDistance");
  mCloseDistance = readFloat("Pet_YYDistance");
  mLongDistance = readFloat("Pet_LongDistance");
  mJumpSpeed = readFloat("Pet_JumpSpeedY");
  mJumpLookAhead = readFloat("Pet_JumpDectectDistance");
  return made;
}

void Pet::update(float dt) {
  // The loop is made by starting the sound again once it has finished. -1 stands for no sound: it
  // is never asked whether it finished, and a start that returned -1 is tried again on the next
  // update.
  if (mSoundInstance == -1 || WembSound::sndIsCurrentSoundFinished(mSoundInstance))
    mSoundInstance = WembSound::sndPlay("PetBg", WembSound::eSoundType_Normal, nullptr, 0, 0, 0, 0, 0, -1, nullptr);
  XEntity::update(dt);
  mBehavior.update(dt);
}

// Only state 20 is timed, by the length of action 2.
float Pet::getStateTime(unsigned state, unsigned) { return state == 20 ? mModel.getActionTime(2) : 0.0f; }

void Pet::onStateEnter(unsigned state, unsigned) {
  if (state == kRunState || state == 25) {
    trace(__FILE__, __LINE__, false, false, false, "[Pet] play eAnimNameID_run \n");
    mModel.startAnimation(1, 0, 0);
  } else if (state == kSpeedUpState) {
    trace(__FILE__, __LINE__, false, false, false, "[Pet] play eAnimNameID_SpeedUp \n");
    mModel.startAnimation(3, 0, 0);
  }
}

void Pet::onStateExit(unsigned state, unsigned) {
  if (state == 10 || state == 23) mStatusFlags |= 16;
}

int Pet::getStateTransitionInfo(unsigned from, unsigned to) {
  // Built on the first call and shared by all pets.
  static const PetTransitions table;
  // Outside the table nothing is allowed.
  if (from >= kStates || to >= kStates) return 0;
  return table.allowed[from][to];
}
