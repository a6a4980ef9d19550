#include "MiniGames/HobrinTrainTrip/HobrinMiniGameConfig.h"

#include <string>

#include "Base/Trace.h"
#include "ConfigSystem/ConfigFile.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"

namespace {

typedef CatchObjectParamReader R;

// Every key is absolute under the game's prefix.
class Keys {
 public:
  explicit Keys(ConfigFile const& config) : mConfig(config) {}
  std::string Key(char const* rest) const { return std::string(HobrinMiniGameConfig::kKeyPrefix) + rest; }
  void Int(char const* rest, int& field) const { field = R::ReadInt(mConfig, Key(rest).c_str()); }
  void Float(char const* rest, float& field) const { R::ReadFloat(mConfig, Key(rest).c_str(), field); }
  void Text(char const* rest, std::string& field) const { field = R::ReadText(mConfig, Key(rest).c_str()); }
  template <int N>
  void Vector(char const* rest, float (&field)[N]) const {
    ConfigDefine::tVector<N> value{};
    GetVector(Key(rest).c_str(), value);
    for (int i = 0; i < N; ++i) field[i] = value.v[i];
  }

 private:
  // A missing or mistyped key leaves the zeros the getter stores.
  void GetVector(char const* key, ConfigDefine::tVector<2>& value) const { mConfig.getProperty_Vec2(key, value); }
  void GetVector(char const* key, ConfigDefine::tVector<3>& value) const { mConfig.getProperty_Vec3(key, value); }
  ConfigFile const& mConfig;
};

}  // namespace

int HobrinMiniGameConfig::LoadConfigParam() { return LoadConfigParam(gConfigFile); }

int HobrinMiniGameConfig::LoadConfigParam(ConfigFile const& config) {
  Keys const k(config);
  k.Text("AnimationModelName.SmokeModelName", SmokeModelName);
  k.Text("AnimationModelName.Penguin01ModelName", Penguin01ModelName);
  k.Text("AnimationModelName.Penguin02ModelName", Penguin02ModelName);
  k.Text("AnimationModelName.TrainModelName", TrainModelName);
  k.Text("AnimationModelName.HobrinFaceModelName", HobrinFaceModelName);
  k.Text("AnimationModelName.StarModelName", StarModelName);
  k.Text("AnimationModelName.SFXModelName", SFXModelName);

  k.Float("SpeedValue.MaxSpeed", MaxSpeed);
  k.Float("SpeedValue.MinSpeed", MinSpeed);
  k.Float("SpeedValue.SlowSpeed", SlowSpeed);
  k.Float("SpeedValue.FastSpeed", FastSpeed);
  k.Float("SpeedValue.SpeedUp", SpeedUp);
  k.Float("SpeedValue.SpeedDown", SpeedDown);
  k.Float("SpeedValue.SpeedStar", SpeedStar);

  k.Int("OtherConfig.TotalDistance", TotalDistance);
  k.Int("OtherConfig.PlayNormalSmokeCount", PlayNormalSmokeCount);
  k.Int("OtherConfig.TapCountOfStarSmokeAppear", TapCountOfStarSmokeAppear);
  k.Int("OtherConfig.FirstTimeRecord", FirstTimeRecord);
  k.Vector("OtherConfig.Camera_X_Offset", Camera_X_Offset);
  k.Float("OtherConfig.StarSpeedUpTime", StarSpeedUpTime);
  k.Vector("OtherConfig.StarDistance", StarDistance);
  k.Float("OtherConfig.StarIncrease", StarIncrease);
  k.Float("OtherConfig.StarDecrease", StarDecrease);

  k.Text("SequenceName.BackgroundMusic", BackgroundMusic);
  k.Text("SequenceName.TutorialSound", TutorialSound);
  k.Text("SequenceName.HobrinSlowly", HobrinSlowly);
  k.Text("SequenceName.HobrinNormal", HobrinNormal);
  k.Text("SequenceName.HobrinQuickly", HobrinQuickly);
  k.Text("SequenceName.HobrinGetStar", HobrinGetStar);
  k.Text("SequenceName.TapButton", TapButton);
  k.Text("SequenceName.StarJump", StarJump);
  k.Text("SequenceName.HobrinRunInStar", HobrinRunInStar);
  k.Text("SequenceName.HeartShapeRise", HeartShapeRise);
  k.Text("SequenceName.PenguinSlowly", PenguinSlowly);
  k.Text("SequenceName.PenguinQuickly", PenguinQuickly);
  k.Text("SequenceName.NormalWin", NormalWin);
  k.Text("SequenceName.BreakRecord", BreakRecord);
  k.Text("SequenceName.InactivityPrompt", InactivityPrompt);
  k.Text("SequenceName.NormalWinSFX", NormalWinSFX);
  k.Text("SequenceName.BreakRecordSFX", BreakRecordSFX);
  k.Text("SequenceName.PlayAgain", PlayAgain);

  k.Text("SmokeParam.NormalSmokeTex", NormalSmokeTex);
  k.Text("SmokeParam.HeartSmokeTex", HeartSmokeTex);
  k.Text("SmokeParam.StarSmokeTex", StarSmokeTex);
  k.Int("SmokeParam.ParticleMaxNum", ParticleMaxNum);
  if (ParticleMaxNum < kMinParticleMaxNum || ParticleMaxNum > kMaxParticleMaxNum) {
    int const clamped = ParticleMaxNum < kMinParticleMaxNum ? kMinParticleMaxNum : kMaxParticleMaxNum;
    trace(__FILE__, __LINE__, false, false, false, "%sSmokeParam.ParticleMaxNum %d is outside %d..%d, read as %d",
          kKeyPrefix, ParticleMaxNum, kMinParticleMaxNum, kMaxParticleMaxNum, clamped);
    ParticleMaxNum = clamped;
  }
  k.Float("SmokeParam.ParticleInterval", ParticleInterval);
  k.Float("SmokeParam.ParticleTotalLife", ParticleTotalLife);
  k.Float("SmokeParam.ParticleMaxSize", ParticleMaxSize);
  k.Float("SmokeParam.HeartSmokeTime", HeartSmokeTime);
  return 1;
}
