/*
 * Fills the settings object from a configuration tree through one table of keys, each pairing a
 * name with a pointer to the member it sets. Loading walks the table in order and each key picks
 * its reader by its kind, so another setting of a known kind needs only a field and a row. The
 * particle count is forced into its range after the walk, because the walk stores the raw value.
 */
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameConfig.h"

#include <string>

#include "Base/Trace.h"
#include "ConfigSystem/ConfigFile.h"
#include "MiniGames/Base/GameParameters.h"

namespace {

typedef GameParameters R;
typedef HobrinMiniGameConfig C;

// A missing or mistyped vector leaves the zeros the getter stores.
void GetVector(ConfigFile const& config, char const* key, ConfigDefine::tVector<2>& value) {
  config.getProperty_Vec2(key, value);
}
void GetVector(ConfigFile const& config, char const* key, ConfigDefine::tVector<3>& value) {
  config.getProperty_Vec3(key, value);
}
// N comes from the field's own array size, so a float[2] field selects the two-number getter
// through the GetVector overloads, and a size other than 2 or 3 does not compile.
template <int N>
void ReadVector(ConfigFile const& config, char const* key, float (&field)[N]) {
  ConfigDefine::tVector<N> value{};
  GetVector(config, key, value);
  // The copy is unconditional, so loading again from a tree that lacks the key puts zeros over the
  // earlier values.
  for (int i = 0; i < N; ++i) field[i] = value.v[i];
}

}  // namespace

std::vector<HobrinMiniGameConfig::Key> const& HobrinMiniGameConfig::Keys() {
  // Built on the first call and shared by later ones. The factory fixes both the kind and the
  // pointer type, so naming a float field in Key::Int does not compile.
  static std::vector<Key> const kKeys = {
      Key::Text("AnimationModelName.SmokeModelName", &C::SmokeModelName),
      Key::Text("AnimationModelName.Penguin01ModelName", &C::Penguin01ModelName),
      Key::Text("AnimationModelName.Penguin02ModelName", &C::Penguin02ModelName),
      Key::Text("AnimationModelName.TrainModelName", &C::TrainModelName),
      Key::Text("AnimationModelName.HobrinFaceModelName", &C::HobrinFaceModelName),
      Key::Text("AnimationModelName.StarModelName", &C::StarModelName),
      Key::Text("AnimationModelName.SFXModelName", &C::SFXModelName),
      Key::Float("SpeedValue.MaxSpeed", &C::MaxSpeed),
      Key::Float("SpeedValue.MinSpeed", &C::MinSpeed),
      Key::Float("SpeedValue.SlowSpeed", &C::SlowSpeed),
      Key::Float("SpeedValue.FastSpeed", &C::FastSpeed),
      Key::Float("SpeedValue.SpeedUp", &C::SpeedUp),
      Key::Float("SpeedValue.SpeedDown", &C::SpeedDown),
      Key::Float("SpeedValue.SpeedStar", &C::SpeedStar),
      Key::Int("OtherConfig.TotalDistance", &C::TotalDistance),
      Key::Int("OtherConfig.PlayNormalSmokeCount", &C::PlayNormalSmokeCount),
      Key::Int("OtherConfig.TapCountOfStarSmokeAppear", &C::TapCountOfStarSmokeAppear),
      Key::Int("OtherConfig.FirstTimeRecord", &C::FirstTimeRecord),
      Key::Vector3("OtherConfig.Camera_X_Offset", &C::Camera_X_Offset),
      Key::Float("OtherConfig.StarSpeedUpTime", &C::StarSpeedUpTime),
      Key::Vector2("OtherConfig.StarDistance", &C::StarDistance),
      Key::Float("OtherConfig.StarIncrease", &C::StarIncrease),
      Key::Float("OtherConfig.StarDecrease", &C::StarDecrease),
      Key::Text("SequenceName.BackgroundMusic", &C::BackgroundMusic),
      Key::Text("SequenceName.TutorialSound", &C::TutorialSound),
      Key::Text("SequenceName.HobrinSlowly", &C::HobrinSlowly),
      Key::Text("SequenceName.HobrinNormal", &C::HobrinNormal),
      Key::Text("SequenceName.HobrinQuickly", &C::HobrinQuickly),
      Key::Text("SequenceName.HobrinGetStar", &C::HobrinGetStar),
      Key::Text("SequenceName.TapButton", &C::TapButton),
      Key::Text("SequenceName.StarJump", &C::StarJump),
      Key::Text("SequenceName.HobrinRunInStar", &C::HobrinRunInStar),
      Key::Text("SequenceName.HeartShapeRise", &C::HeartShapeRise),
      Key::Text("SequenceName.PenguinSlowly", &C::PenguinSlowly),
      Key::Text("SequenceName.PenguinQuickly", &C::PenguinQuickly),
      Key::Text("SequenceName.NormalWin", &C::NormalWin),
      Key::Text("SequenceName.BreakRecord", &C::BreakRecord),
      Key::Text("SequenceName.InactivityPrompt", &C::InactivityPrompt),
      Key::Text("SequenceName.NormalWinSFX", &C::NormalWinSFX),
      Key::Text("SequenceName.BreakRecordSFX", &C::BreakRecordSFX),
      Key::Text("SequenceName.PlayAgain", &C::PlayAgain),
      Key::Text("SmokeParam.NormalSmokeTex", &C::NormalSmokeTex),
      Key::Text("SmokeParam.HeartSmokeTex", &C::HeartSmokeTex),
      Key::Text("SmokeParam.StarSmokeTex", &C::StarSmokeTex),
      Key::Int("SmokeParam.ParticleMaxNum", &C::ParticleMaxNum),
      Key::Float("SmokeParam.ParticleInterval", &C::ParticleInterval),
      Key::Float("SmokeParam.ParticleTotalLife", &C::ParticleTotalLife),
      Key::Float("SmokeParam.ParticleMaxSize", &C::ParticleMaxSize),
      Key::Float("SmokeParam.HeartSmokeTime", &C::HeartSmokeTime),
  };
  return kKeys;
}

// The prefix becomes a std::string first, since two char pointers cannot be added;
// "SpeedValue.MaxSpeed" gives "Book.Hobrin.Game7.SpeedValue.MaxSpeed".
std::string HobrinMiniGameConfig::Key::name() const { return std::string(kKeyPrefix) + rest; }

void HobrinMiniGameConfig::Key::read(ConfigFile const& config, HobrinMiniGameConfig& into) const {
  std::string const key = name();
  // The Key factories set just the member pointer that belongs to the kind and leave the others
  // null. Each case must therefore use its own pointer, as reading through a null one is
  // undefined.
  switch (kind) {
    case eInt:
      into.*i = R::ReadInt(config, key.c_str());
      break;
    case eFloat:
      R::ReadFloat(config, key.c_str(), into.*f);
      break;
    case eText:
      into.*s = R::ReadText(config, key.c_str());
      break;
    case eVector2:
      ReadVector(config, key.c_str(), into.*v2);
      break;
    case eVector3:
      ReadVector(config, key.c_str(), into.*v3);
      break;
  }
}

int HobrinMiniGameConfig::LoadConfigParam() { return LoadConfigParam(gConfigFile); }

int HobrinMiniGameConfig::LoadConfigParam(ConfigFile const& config) {
  for (Key const& key : Keys()) key.read(config, *this);
  // Both limits are allowed values: 1 and 4096 pass unchanged, while 0 becomes 1 and 5000 becomes
  // 4096.
  if (ParticleMaxNum < kMinParticleMaxNum || ParticleMaxNum > kMaxParticleMaxNum) {
    // The count is known to be out of range here, so one that is not below the minimum must be
    // above the maximum.
    int const clamped = ParticleMaxNum < kMinParticleMaxNum ? kMinParticleMaxNum : kMaxParticleMaxNum;
    // Traced before the field is overwritten, so that the message shows the configured number
    // beside the one used instead.
    trace(__FILE__, __LINE__, false, false, false,
          "[HobrinMiniGameConfig] %sSmokeParam.ParticleMaxNum %d is outside %d..%d, read as %d", kKeyPrefix,
          ParticleMaxNum, kMinParticleMaxNum, kMaxParticleMaxNum, clamped);
    ParticleMaxNum = clamped;
  }
  // The result is 1 after a clamp too, so it does not tell a caller that the count was changed.
  return 1;
}
