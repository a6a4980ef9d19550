#pragma once
#include <string>
#include <vector>

class ConfigFile;

// The train game's settings, read from the absolute "Book.Hobrin.Game7."
// keys, the same for every book. Every field starts at 0 (or empty), so a
// float key that is missing or stored as another type reads 0.
class HobrinMiniGameConfig {
 public:
  static constexpr char const* kKeyPrefix = "Book.Hobrin.Game7.";
  // The smoke pool is allocated once at this size; the particle system
  // refuses an empty pool and a huge one would only waste memory.
  static constexpr int kMinParticleMaxNum = 1;
  static constexpr int kMaxParticleMaxNum = 4096;

  // One key of the settings: its name after the prefix, its type and its
  // field.
  struct Key {
    enum Kind { eInt, eFloat, eText, eVector2, eVector3 };
    char const* rest;
    Kind kind;
    int HobrinMiniGameConfig::*i = nullptr;
    float HobrinMiniGameConfig::*f = nullptr;
    std::string HobrinMiniGameConfig::*s = nullptr;
    float (HobrinMiniGameConfig::*v2)[2] = nullptr;
    float (HobrinMiniGameConfig::*v3)[3] = nullptr;

    static Key Int(char const* rest, int HobrinMiniGameConfig::*field) { return {rest, eInt, field}; }
    static Key Float(char const* rest, float HobrinMiniGameConfig::*field) { return {rest, eFloat, nullptr, field}; }
    static Key Text(char const* rest, std::string HobrinMiniGameConfig::*field) {
      return {rest, eText, nullptr, nullptr, field};
    }
    static Key Vector2(char const* rest, float (HobrinMiniGameConfig::*field)[2]) {
      return {rest, eVector2, nullptr, nullptr, nullptr, field};
    }
    static Key Vector3(char const* rest, float (HobrinMiniGameConfig::*field)[3]) {
      return {rest, eVector3, nullptr, nullptr, nullptr, nullptr, field};
    }
    // The whole key, "Book.Hobrin.Game7." and the rest.
    std::string name() const;
    void read(ConfigFile const& config, HobrinMiniGameConfig& into) const;
  };
  // Every key in the order the game reads them.
  static std::vector<Key> const& Keys();

  HobrinMiniGameConfig() = default;

  // Reads every key from the global configuration. Returns 1.
  int LoadConfigParam();
  // The same from a given tree.
  int LoadConfigParam(ConfigFile const& config);

  int FirstTimeRecord = 0;
  int TapCountOfStarSmokeAppear = 0;
  int TotalDistance = 0;
  int PlayNormalSmokeCount = 0;
  float Camera_X_Offset[3] = {0, 0, 0};
  float StarDistance[2] = {0, 0};
  float StarSpeedUpTime = 0;
  float MaxSpeed = 0;
  float MinSpeed = 0;
  float SpeedUp = 0;
  float SpeedDown = 0;
  float SpeedStar = 0;
  float SlowSpeed = 0;
  float FastSpeed = 0;
  float StarIncrease = 0;
  float StarDecrease = 0;

  std::string SmokeModelName;
  std::string Penguin01ModelName;
  std::string Penguin02ModelName;
  std::string TrainModelName;
  std::string HobrinFaceModelName;
  std::string StarModelName;
  std::string SFXModelName;

  std::string BackgroundMusic;
  std::string TutorialSound;
  std::string HobrinSlowly;
  std::string HobrinNormal;
  std::string HobrinQuickly;
  std::string HobrinGetStar;
  std::string TapButton;
  std::string StarJump;
  std::string HobrinRunInStar;
  std::string HeartShapeRise;
  std::string PenguinSlowly;
  std::string PenguinQuickly;
  std::string NormalWin;
  std::string BreakRecord;
  std::string InactivityPrompt;
  std::string NormalWinSFX;
  std::string BreakRecordSFX;
  std::string PlayAgain;

  int ParticleMaxNum = 0;
  float ParticleInterval = 0;
  float ParticleTotalLife = 0;
  float ParticleMaxSize = 0;
  float HeartSmokeTime = 0;
  std::string NormalSmokeTex;
  std::string HeartSmokeTex;
  std::string StarSmokeTex;
};
