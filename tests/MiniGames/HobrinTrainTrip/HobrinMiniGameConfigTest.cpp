// The train game's settings, read from the absolute "Book.Hobrin.Game7." keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../Base/ScopedTempFolder.h"
#include "../../ConfigSystem/ConfigTestFiles.h"
#include "ConfigSystem/ConfigFile.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameConfig.h"

namespace {

namespace X = ConfigXml;
// Short, because each row of the key tables below names a member through it.
typedef HobrinMiniGameConfig C;

// One property of the test document. The attributes are kept as raw XML text, since a vector has
// v0, v1 and so on where the other types have a single "value".
struct Prop {
  std::string group, name, type, attributes;
};

// Nests the groups under Book > Hobrin > Game7 as the keys' dots do.
std::string Document(std::vector<Prop> const& props) {
  // Groups in the order they first appear, each once. Properties of one group may be scattered
  // through the list and still end up in a single node.
  std::vector<std::string> groups;
  for (Prop const& p : props)
    if (std::find(groups.begin(), groups.end(), p.group) == groups.end()) groups.push_back(p.group);
  std::string inner;
  for (std::string const& g : groups) {
    std::string list;
    for (Prop const& p : props)
      if (p.group == g) list += X::property(p.name, p.type, p.attributes);
    inner += X::node(g, X::properties(list));
  }
  // The nesting spells out the key: MaxSpeed in the group SpeedValue is read as
  // "Book.Hobrin.Game7.SpeedValue.MaxSpeed".
  return X::document(X::node("Book", X::node("Hobrin", X::node("Game7", inner))));
}

// A property with one value. The value is text whatever the type says, which lets a test write a
// number under the wrong type.
Prop Value(char const* group, char const* name, char const* type, std::string const& value) {
  return Prop{group, name, type, "value=\"" + value + "\""};
}

// Ties a key to the field it must fill. The pointer to member lets one loop write the document and
// another check the fields, with no line of code for each key.
struct TextKey {
  char const* group;
  char const* name;
  std::string C::*field;
};
struct FloatKey {
  char const* group;
  char const* name;
  float C::*field;
};
struct IntKey {
  char const* group;
  char const* name;
  int C::*field;
};

TextKey const kTexts[] = {
    {"AnimationModelName", "SmokeModelName", &C::SmokeModelName},
    {"AnimationModelName", "Penguin01ModelName", &C::Penguin01ModelName},
    {"AnimationModelName", "Penguin02ModelName", &C::Penguin02ModelName},
    {"AnimationModelName", "TrainModelName", &C::TrainModelName},
    {"AnimationModelName", "HobrinFaceModelName", &C::HobrinFaceModelName},
    {"AnimationModelName", "StarModelName", &C::StarModelName},
    {"AnimationModelName", "SFXModelName", &C::SFXModelName},
    {"SequenceName", "BackgroundMusic", &C::BackgroundMusic},
    {"SequenceName", "TutorialSound", &C::TutorialSound},
    {"SequenceName", "HobrinSlowly", &C::HobrinSlowly},
    {"SequenceName", "HobrinNormal", &C::HobrinNormal},
    {"SequenceName", "HobrinQuickly", &C::HobrinQuickly},
    {"SequenceName", "HobrinGetStar", &C::HobrinGetStar},
    {"SequenceName", "TapButton", &C::TapButton},
    {"SequenceName", "StarJump", &C::StarJump},
    {"SequenceName", "HobrinRunInStar", &C::HobrinRunInStar},
    {"SequenceName", "HeartShapeRise", &C::HeartShapeRise},
    {"SequenceName", "PenguinSlowly", &C::PenguinSlowly},
    {"SequenceName", "PenguinQuickly", &C::PenguinQuickly},
    {"SequenceName", "NormalWin", &C::NormalWin},
    {"SequenceName", "BreakRecord", &C::BreakRecord},
    {"SequenceName", "InactivityPrompt", &C::InactivityPrompt},
    {"SequenceName", "NormalWinSFX", &C::NormalWinSFX},
    {"SequenceName", "BreakRecordSFX", &C::BreakRecordSFX},
    {"SequenceName", "PlayAgain", &C::PlayAgain},
    {"SmokeParam", "NormalSmokeTex", &C::NormalSmokeTex},
    {"SmokeParam", "HeartSmokeTex", &C::HeartSmokeTex},
    {"SmokeParam", "StarSmokeTex", &C::StarSmokeTex},
};
// MaxSpeed must stay the first row: the test of mistyped keys replaces the first property of its
// list, counting on it being this one.
FloatKey const kFloats[] = {
    {"SpeedValue", "MaxSpeed", &C::MaxSpeed},
    {"SpeedValue", "MinSpeed", &C::MinSpeed},
    {"SpeedValue", "SlowSpeed", &C::SlowSpeed},
    {"SpeedValue", "FastSpeed", &C::FastSpeed},
    {"SpeedValue", "SpeedUp", &C::SpeedUp},
    {"SpeedValue", "SpeedDown", &C::SpeedDown},
    {"SpeedValue", "SpeedStar", &C::SpeedStar},
    {"OtherConfig", "StarSpeedUpTime", &C::StarSpeedUpTime},
    {"OtherConfig", "StarIncrease", &C::StarIncrease},
    {"OtherConfig", "StarDecrease", &C::StarDecrease},
    {"SmokeParam", "ParticleInterval", &C::ParticleInterval},
    {"SmokeParam", "ParticleTotalLife", &C::ParticleTotalLife},
    {"SmokeParam", "ParticleMaxSize", &C::ParticleMaxSize},
    {"SmokeParam", "HeartSmokeTime", &C::HeartSmokeTime},
};
// ParticleMaxNum is the one value here that loading also limits, to 1 through 4096, so the tests
// treat it apart or give it a value inside that range.
IntKey const kInts[] = {
    {"OtherConfig", "TotalDistance", &C::TotalDistance},
    {"OtherConfig", "PlayNormalSmokeCount", &C::PlayNormalSmokeCount},
    {"OtherConfig", "TapCountOfStarSmokeAppear", &C::TapCountOfStarSmokeAppear},
    {"OtherConfig", "FirstTimeRecord", &C::FirstTimeRecord},
    {"SmokeParam", "ParticleMaxNum", &C::ParticleMaxNum},
};

// Holds one settings record for the whole test. Load can be called again on it, and what an
// earlier load left in the fields is still there.
class HobrinMiniGameConfigTest : public ::testing::Test {
 protected:
  // Loads the document into the global configuration, as the game reads it.
  void Load(std::vector<Prop> const& props) {
    // Drops the document of an earlier Load, so that none of its keys can answer for those missing
    // from the new one.
    gConfigFile.release();
    ASSERT_TRUE(gConfigFile.load(mFolder.write("Game.xml", Document(props)).c_str()));
    // Expected for every document, also those with missing or mistyped keys: these never make
    // loading fail.
    EXPECT_EQ(mConfig.LoadConfigParam(), 1);
  }
  // The configuration is global, so without this the next test would start with the keys of this
  // one.
  void TearDown() override { gConfigFile.release(); }

  ScopedTempFolder mFolder;
  C mConfig;
};

TEST_F(HobrinMiniGameConfigTest, EveryKeyIsReadIntoItsField) {
  std::vector<Prop> props;
  // Each text contains its own key's name, so two fields that were swapped would both fail.
  for (TextKey const& k : kTexts) props.push_back(Value(k.group, k.name, "string", std::string("v_") + k.name));
  // Counts 0.5, 1.5, 2.5 and so on, a different value for each key. The half is exact in binary
  // and would be lost if a value passed through an integer.
  float f = 0.5f;
  for (FloatKey const& k : kFloats) props.push_back(Value(k.group, k.name, "float", std::to_string(f++)));
  // The five integers become 2 to 6, so ParticleMaxNum gets 6, which is inside its limits and
  // comes back unchanged.
  int n = 2;
  for (IntKey const& k : kInts) props.push_back(Value(k.group, k.name, "int", std::to_string(n++)));
  props.push_back(Prop{"OtherConfig", "Camera_X_Offset", "vector3", "v0=\"40\" v1=\"-7\" v2=\"3\""});
  props.push_back(Prop{"OtherConfig", "StarDistance", "vector2", "v0=\"60\" v1=\"-30\""});
  Load(props);

  for (TextKey const& k : kTexts) EXPECT_EQ(mConfig.*k.field, std::string("v_") + k.name) << k.name;
  // Both counters start over and the tables are walked in the same order, which gives each key the
  // value it was written with.
  f = 0.5f;
  for (FloatKey const& k : kFloats) EXPECT_FLOAT_EQ(mConfig.*k.field, f++) << k.name;
  n = 2;
  for (IntKey const& k : kInts) EXPECT_EQ(mConfig.*k.field, n++) << k.name;
  EXPECT_FLOAT_EQ(mConfig.Camera_X_Offset[0], 40);
  EXPECT_FLOAT_EQ(mConfig.Camera_X_Offset[1], -7);
  EXPECT_FLOAT_EQ(mConfig.Camera_X_Offset[2], 3);
  EXPECT_FLOAT_EQ(mConfig.StarDistance[0], 60);
  EXPECT_FLOAT_EQ(mConfig.StarDistance[1], -30);
}

TEST_F(HobrinMiniGameConfigTest, MissingOrMistypedKeysReadZeroOrEmpty) {
  // Floats stored as integers or text, integers as floats, a vector as text:
  // none is taken, and a record never loaded before holds zeros, not garbage.
  std::vector<Prop> props;
  // A whole number written as int is not converted, even though 7 would fit a float exactly.
  for (FloatKey const& k : kFloats) props.push_back(Value(k.group, k.name, "int", "7"));
  props.push_back(Value("OtherConfig", "TotalDistance", "float", "900"));
  props.push_back(Value("OtherConfig", "StarDistance", "string", "60 -30"));
  props.push_back(Value("SpeedValue", "Unrelated", "string", "x"));
  // Replaces the int entry of MaxSpeed, the first in kFloats, so one float key is tried as text as
  // well.
  props[0] = Value("SpeedValue", "MaxSpeed", "string", "300");
  Load(props);
  for (FloatKey const& k : kFloats) EXPECT_EQ(mConfig.*k.field, 0.0f) << k.name;
  // No text key was written at all, so this covers missing keys, as the camera offset below does.
  // StarDistance is present but mistyped, and reads zero all the same.
  for (TextKey const& k : kTexts) EXPECT_EQ(mConfig.*k.field, "") << k.name;
  EXPECT_EQ(mConfig.TotalDistance, 0);
  EXPECT_EQ(mConfig.StarDistance[0], 0.0f);
  EXPECT_EQ(mConfig.Camera_X_Offset[0], 0.0f);
}

TEST_F(HobrinMiniGameConfigTest, AFloatOnceReadSurvivesAMistypedReload) {
  Load({Value("SpeedValue", "MaxSpeed", "float", "300")});
  // The same record is loaded again. The int is not taken, and the field keeps its 300 instead of
  // falling back to the 0 a fresh record would show.
  Load({Value("SpeedValue", "MaxSpeed", "int", "5")});
  EXPECT_FLOAT_EQ(mConfig.MaxSpeed, 300.0f);
}

TEST_F(HobrinMiniGameConfigTest, ThePoolSizeIsClampedWithATrace) {
  struct Case {
    char const* value;  // null: the key is missing
    int expected;
    bool traced;
  };
  // Both limits are allowed values: 1 and 4096 pass without a word, while 0 is raised to 1 and
  // 4097 lowered to 4096, each with a trace. A missing key ends at 1 and is traced too.
  Case const cases[] = {{nullptr, 1, true},    {"0", 1, true},       {"-5", 1, true},           {"1", 1, false},
                        {"4096", 4096, false}, {"4097", 4096, true}, {"2000000000", 4096, true}};
  for (Case const& c : cases) {
    // Keeps the SmokeParam group in the document when the key itself is left out, so the null row
    // tests a missing key and not a missing group.
    std::vector<Prop> props{Value("SmokeParam", "ParticleInterval", "float", "0.1")};
    if (c.value) props.push_back(Value("SmokeParam", "ParticleMaxNum", "int", c.value));
    testing::internal::CaptureStdout();
    Load(props);
    std::string const said = testing::internal::GetCapturedStdout();
    char const* shown = c.value ? c.value : "missing";
    EXPECT_EQ(mConfig.ParticleMaxNum, c.expected) << shown;
    // The trace must name the key when the value was changed, and must not mention it otherwise.
    EXPECT_EQ(said.find("ParticleMaxNum") != std::string::npos, c.traced) << shown << ": " << said;
  }
}

}  // namespace
