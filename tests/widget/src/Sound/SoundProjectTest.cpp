/*
 * Loads sound projects from text and checks the cues, volumes and node trees built from them, then
 * walks the trees to see what they play. Walk installs a RecordingAudioDevice, starts at the cue's
 * first node and returns the files asked for, in order. LoadError does the same job for bad input,
 * turning the exception into its text. Random choices depend on the shared randomSeed, so tests
 * that expect an exact sequence set it first.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Sound/SoundCue.h"
#include "Sound/SoundNodeBase.h"
#include "Sound/SoundNodeRandom.h"
#include "Sound/SoundProject.h"
#include "Sound/SoundRandom.h"
#include "src/Sound/RecordingAudioDevice.h"
#include "TempFolder.h"

namespace {

// A project of one group holding the given cue elements.
std::string Project(const std::string& cues, const std::string& groupAttributes = "") {
  return "<Project><Group " + groupAttributes + ">" + cues + "</Group></Project>";
}

// The recorder is built before the walks because its constructor makes it the current device. Each
// walk gets fresh parameters, so nothing carries over between rounds. An unknown cue, or one
// without nodes, gives an empty list.
std::vector<std::string> Walk(SoundProject& project, const std::string& cue, int times = 1) {
  RecordingAudioDevice device;
  SoundCue* found = project.getSoundCueByName(cue);
  for (int i = 0; i < times; ++i) {
    SoundParams params;
    if (found && found->getFirstNode()) found->getFirstNode()->walk(params);
  }
  std::vector<std::string> files;
  for (const auto& play : device.plays) files.push_back(play.file);
  return files;
}

// Returns the error text, or an empty string when the load succeeds, which is how the callers test
// for success.
std::string LoadError(const std::string& text) {
  SoundProject project;
  try {
    project.loadFromText(text);
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(project.getNumSoundCues(), 0u) << "a failed load leaves no cue";
    return error.what();
  }
  return "";
}

TEST(SoundProject, NameHash) {
  EXPECT_EQ(SoundProject::hashName(""), 0u);
  // Each step multiplies by 31 and adds the next byte: 97 * 31 + 98 = 3105.
  EXPECT_EQ(SoundProject::hashName("ab"), 3105u);
  EXPECT_EQ(SoundProject::hashName("\xff"), 255u) << "bytes count unsigned";
  SoundProject project;
  project.loadFromText(Project("<Cue Name=\"ab\"/>"));
  EXPECT_EQ(project.getSoundCueNameByHashValue(3105), "ab");
  EXPECT_EQ(project.getSoundCueNameByHashValue(7), "");
  EXPECT_EQ(project.getSoundCueByName("zz"), nullptr);
}

TEST(SoundProject, CueVolumesFromGroupAndCue) {
  // The result is group * cue / 100, so 50 and 80 give 40. A group volume outside 0 to 100 counts
  // as 100, both above and below, while a cue volume is clamped: 300 becomes 100 and -20 becomes
  // 0. The last case would overflow an int if multiplied by 100 before clamping.
  struct Case {
    const char* group;
    const char* cue;
    int volume;
  } cases[] = {
      {"Volume=\"50\"", "Volume=\"80\"", 40},
      {"Volume=\"150\"", "Volume=\"80\"", 80},
      {"Volume=\"-5\"", "Volume=\"80\"", 80},
      {"Volume=\"100\"", "Volume=\"300\"", 100},
      {"", "", 100},
      {"Volume=\"50\"", "Volume=\"-20\"", 0},
      {"", "Volume=\"2147483647\"", 100},
  };
  for (const Case& c : cases) {
    SoundProject project;
    project.loadFromText(Project(std::string("<Cue Name=\"c\" ") + c.cue + "/>", c.group));
    ASSERT_NE(project.getSoundCueByName("c"), nullptr);
    EXPECT_EQ(project.getSoundCueByName("c")->getVolume(), c.volume) << c.group << " " << c.cue;
  }
  SoundProject project;
  project.loadFromText(
      Project("<Cue Name=\"m\" Pan=\"-30\" IsMusic=\"1\" IsQuibbSpeaking=\"2\"/><Cue Name=\"v\" IsMusic=\"x\"/>"));
  EXPECT_EQ(project.getSoundCueByName("m")->getPan(), -30);
  EXPECT_TRUE(project.getSoundCueByName("m")->isMusic());
  // The attribute's 2 is read back as 1.
  EXPECT_EQ(project.getSoundCueByName("m")->getNarrator(), 1);
  EXPECT_FALSE(project.getSoundCueByName("v")->isMusic()) << "text that is no number reads 0";
}

TEST(SoundProject, ChildrenLists) {
  SoundProject project;
  project.loadFromText(
      Project("<Cue Name=\"c\">"
              "<N Name=\"Mixer\" Children=\"1;2;\"/>"
              "<N Name=\"Mixer\" Children=\"1;;2;\"/>"
              "<N Name=\"Loop\" Children=\"3\"/>"
              "<N Name=\"Wave\" Children=\"3\" FileName=\"a.wav\"/>"
              "<N Name=\"Mixer\" Children=\"9;-1;\"/>"
              "</Cue>"));
  SoundCue* cue = project.getSoundCueByName("c");
  ASSERT_EQ(cue->getNumSoundNodes(), 5);
  // Without a FirstNode attribute the walk starts at node 0.
  EXPECT_EQ(cue->getFirstNode(), cue->getNodeByIndex(0));
  SoundNodeBase* two = cue->getNodeByIndex(0);
  ASSERT_EQ(two->getNumChild(), 2);
  EXPECT_EQ(two->getChild(0), cue->getNodeByIndex(1));
  EXPECT_EQ(two->getChild(1), cue->getNodeByIndex(2));
  SoundNodeBase* three = cue->getNodeByIndex(1);
  // "1;;2;" counts three children, one for each semicolon, but the empty piece takes no place in
  // the order: node 2 is child 1 and the last child stays null. Code that goes through children
  // must therefore expect null.
  ASSERT_EQ(three->getNumChild(), 3);
  EXPECT_EQ(three->getChild(1), cue->getNodeByIndex(2));
  EXPECT_EQ(three->getChild(2), nullptr);
  // A list without a closing semicolon still counts its last number.
  ASSERT_EQ(cue->getNodeByIndex(2)->getNumChild(), 1);
  EXPECT_EQ(cue->getNodeByIndex(2)->getChild(0), cue->getNodeByIndex(3));
  // A Wave node is a leaf and ignores its Children attribute.
  EXPECT_EQ(cue->getNodeByIndex(3)->getNumChild(), 0);
  EXPECT_EQ(cue->getNodeByIndex(4)->getChild(0), nullptr) << "an index outside the list";
  EXPECT_EQ(cue->getNodeByIndex(4)->getChild(1), nullptr);
  EXPECT_EQ(cue->getNodeIndex(three), 1);
  EXPECT_EQ(cue->getNodeByIndex(5), nullptr);
  EXPECT_EQ(cue->getFileName(), "a.wav");
}

TEST(SoundProject, RandomPicksWithoutRepeatFromTheSeed) {
  SoundProject project;
  project.loadFromText(
      Project("<Cue Name=\"r\" FirstNode=\"3\">"
              "<N Name=\"Wave\" FileName=\"0.wav\"/><N Name=\"Wave\" FileName=\"1.wav\"/>"
              "<N Name=\"Wave\" FileName=\"2.wav\"/><N Name=\"Random\" Children=\"0;1;2;\"/>"
              "</Cue>"
              "<Cue Name=\"w\" FirstNode=\"1\"><N Name=\"Wave\" FileName=\"only.wav\"/>"
              "<N Name=\"Random\" Children=\"0;5;\" Weights=\"0.5;2\"/></Cue>"));
  auto* random = static_cast<SoundNodeRandom*>(project.getSoundCueByName("r")->getNodeByIndex(3));
  // Without a Weights attribute each child gets weight 1.
  EXPECT_EQ(random->getWeights(), (std::vector<float>{1.0f, 1.0f, 1.0f}));
  randomSeed = 0;
  // The sequence is exact for seed 0, and no file comes twice in a row.
  EXPECT_EQ(Walk(project, "r", 6), (std::vector<std::string>{"0.wav", "2.wav", "0.wav", "1.wav", "0.wav", "1.wav"}));
  // One usable child is played every time, although it repeats.
  EXPECT_EQ(Walk(project, "w", 3), (std::vector<std::string>{"only.wav", "only.wav", "only.wav"}));
  auto* weighted = static_cast<SoundNodeRandom*>(project.getSoundCueByName("w")->getNodeByIndex(1));
  EXPECT_EQ(weighted->getWeights(), (std::vector<float>{0.5f, 2.0f}));
  // The walks above drew from the same seed, so it is set again. The two draws below depend on
  // their order, the second continuing from the first.
  randomSeed = 0;
  EXPECT_EQ(gRandom<int>(0, 3), 0);
  EXPECT_EQ(gRandom<int>(10, 20), 11);
}

TEST(SoundProject, LeavesAndLoopCounts) {
  SoundProject project;
  project.loadFromText(
      Project("<Cue Name=\"mix\">"
              "<N Name=\"Mixer\" Children=\"1;\"/><N Name=\"Loop\" LoopCount=\"2\" Children=\"2;3;\"/>"
              "<N Name=\"Wave\" FileName=\"A.wav\"/><N Name=\"Ogg\" FileName=\"B.ogg\"/></Cue>"
              "<Cue Name=\"bad\"><N Name=\"Mixer\" Children=\"1;2;3;\"/><N Name=\"Wave\" FileName=\"x.ogg\"/>"
              "<N Name=\"Wave\" FileName=\"nodot\"/><N Name=\"Ogg\" FileName=\"y.OGG\"/></Cue>"
              "<Cue Name=\"SFX_STOP\"><N Name=\"Wave\" FileName=\"first.wav\"/></Cue>"
              "<Cue Name=\"SFX_STOP\"><N Name=\"Wave\" FileName=\"second.wav\"/></Cue>"
              "<Cue Name=\"self\"><N Name=\"Mixer\" Children=\"0;1;0;\"/><N Name=\"Wave\" FileName=\"s.wav\"/></Cue>"));
  {
    // The block ends the recorder's life before Walk below puts its own in the same shared
    // pointer.
    RecordingAudioDevice device;
    SoundParams params;
    project.getSoundCueByName("mix")->getFirstNode()->walk(params);
    ASSERT_EQ(device.plays.size(), 2u);
    EXPECT_EQ(device.plays[0].file, "A.wav");
    EXPECT_EQ(device.plays[1].file, "B.ogg");
    // The Loop node's count travels down in the parameters, so both leaves under it get 2.
    EXPECT_EQ(device.plays[0].params.loopCount, 2);
    EXPECT_EQ(device.plays[1].params.loopCount, 2);
  }
  testing::internal::CaptureStdout();
  // Each leaf's file name must end in its own kind's extension: an ogg in a Wave node, a name with
  // no dot and an upper-case OGG are all refused, and a message is printed instead.
  EXPECT_TRUE(Walk(project, "bad").empty());
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("Sound cue [bad] did not set any wave\n"), std::string::npos);
  EXPECT_NE(printed.find("Sound cue [bad] did not set any ogg\n"), std::string::npos);
  // When two cues share a name, the first one in the project is found.
  EXPECT_EQ(Walk(project, "SFX_STOP"), (std::vector<std::string>{"first.wav"}));
  EXPECT_EQ(Walk(project, "self"), (std::vector<std::string>{"s.wav"})) << "a node naming itself is not walked again";
}

TEST(SoundProject, FailedLoads) {
  EXPECT_EQ(LoadError(Project("<Cue Name=\"c\"><N Name=\"Loop\"/><N Name=\"Echo\"/></Cue>")), "soundNode != __null");
  // The limit counts the terminator: 49 + 1 is not below 50 and fails, 48 + 1 = 49 passes. The 48
  // digits are also far too large for an index, yet the load succeeds.
  const std::string children49(49, '1'), children48(48, '1');
  EXPECT_EQ(LoadError(Project("<Cue Name=\"c\"><N Name=\"Mixer\" Children=\"" + children49 + "\"/></Cue>")),
            "(strlen(children) + 1) < 50");
  EXPECT_EQ(LoadError(Project("<Cue Name=\"c\"><N Name=\"Mixer\" Children=\"" + children48 + "\"/></Cue>")), "");
  EXPECT_NE(LoadError("<Project><Group>"), "");
  EXPECT_EQ(LoadError(""), "") << "no project element: no cues";
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  EXPECT_NE(LoadError(deep), "") << "refused before the parser recurses";
  // Weights are not held to the length limit that applies to Children.
  const std::string weights(5000, '1');
  EXPECT_EQ(LoadError(Project("<Cue Name=\"c\"><N Name=\"Random\" Weights=\"" + weights + "\"/></Cue>")), "");

  SoundProject project;
  // Gives the project a cue to lose: a failed file load must also clear what was loaded before.
  project.loadFromText(Project("<Cue Name=\"kept\"/>"));
  TempFolder dir;
  try {
    project.loadFromFile(dir / "missing.soundproject");
    FAIL();
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "cannot open file " + dir / "missing.soundproject");
  }
  EXPECT_EQ(project.getNumSoundCues(), 0u);
}

}  // namespace
