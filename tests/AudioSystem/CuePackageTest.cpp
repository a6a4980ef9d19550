/*
 * Tests how sound cue packages are read into the numbered slots of ISSequencer::s_NameToSoundCue.
 * Most of the fixture tests write a small cue file, load it by slot number or directly through
 * ISSequencer::Load, and inspect the slot; one goes on to play the cue. The last test loads the
 * demo title's own packages instead, which needs the working directory and the global gConfigFile
 * changed for its run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Base/File.h"
#include "SequencerSupport.h"

namespace {

using IStage::ISSequencer;
using SoundTest::SequencerTest;

class CuePackageTest : public SequencerTest {
 protected:
  // Refers to the live static table, so each use sees the slot as the latest load or unload left
  // it.
  ISSequencer::MapNameToCue& Slot(int n) { return ISSequencer::s_NameToSoundCue[n]; }
  const ISSequencer::SoundNode* FirstNode(int n, const char* cue) {
    auto found = Slot(n).cues.find(cue);
    // Null for a missing cue, so tests assert on the result before following it.
    return found == Slot(n).cues.end() ? nullptr : found->second->firstNode;
  }
};

TEST_F(CuePackageTest, NodesKeepOnlyTheirFileNameAndDefaultToZero) {
  // One input covers both kinds of separator, missing attributes, an unknown child and sibling
  // element, a path ending in a slash and a repeated cue name.
  WriteCues(2, R"(
    <SoundCue SoundCueName="A" SequenceName="Seq">
      <SoundNode FilePath="..\..\secret\x.wav" WaitTime="250" Volume="80"/>
      <SoundNode FilePath="plain.ogg"/>
      <Other/>
      <SoundNode FilePath="/abs/dir/"/></SoundCue>
    <Ignored SoundCueName="B"/>
    <SoundCue SoundCueName="A"><SoundNode FilePath="second.wav"/></SoundCue>)");
  ASSERT_EQ(ISSnd_LoadSequencerPackage(2), 0);
  EXPECT_EQ(Slot(2).index, 2);
  EXPECT_EQ(Slot(2).audioPath, dir.Path() + "/");
  // One entry only: the unknown element named B adds no cue, and the second A does not replace the
  // first.
  ASSERT_EQ(Slot(2).cues.size(), 1u);
  EXPECT_EQ(Slot(2).cues["A"]->sequenceName, "Seq");
  const ISSequencer::SoundNode* node = FirstNode(2, "A");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->file, "x.wav") << "the first of two cues named A is kept";
  EXPECT_EQ(node->WaitTime, 250);
  EXPECT_EQ(node->Volume, 80);
  // The assignment inside the macro steps along the list while checking it. Nodes follow file
  // order, and the unknown child between them leaves none.
  ASSERT_NE(node = node->next, nullptr);
  EXPECT_EQ(node->file, "plain.ogg");
  EXPECT_EQ(node->WaitTime, 0);
  EXPECT_EQ(node->Volume, 0);
  ASSERT_NE(node = node->next, nullptr);
  // Nothing follows the last slash of "/abs/dir/", so the name is empty, yet the node is kept.
  EXPECT_EQ(node->file, "");
  EXPECT_EQ(node->next, nullptr);
}

TEST_F(CuePackageTest, ALoadedSlotIsNotReadAgainUntilUnloaded) {
  WriteCues(2, R"(<SoundCue SoundCueName="One"><SoundNode FilePath="a.wav"/></SoundCue>)");
  // A marker value, so a load that left the configuration at another path would show.
  gConfigFile.setCurrentPath("Root");
  ASSERT_EQ(ISSnd_LoadSequencerPackage(2), 0);
  EXPECT_EQ(gConfigFile.getCurrentPath(), "Root") << "the current path is restored";
  // The file changes while the slot is loaded; finding "One" afterwards shows that the second load
  // succeeded without reading it.
  WriteCues(2, R"(<SoundCue SoundCueName="Two"><SoundNode FilePath="a.wav"/></SoundCue>)");
  ASSERT_EQ(ISSnd_LoadSequencerPackage(2), 0);
  EXPECT_EQ(Slot(2).cues.count("One"), 1u);
  ASSERT_EQ(ISSnd_UnloadSequencerPackage(2), 0);
  // An index of -1 marks a slot with nothing loaded.
  EXPECT_EQ(Slot(2).index, -1);
  ASSERT_EQ(ISSnd_LoadSequencerPackage(2), 0);
  EXPECT_EQ(Slot(2).cues.count("Two"), 1u);
}

TEST_F(CuePackageTest, AnUnreadableFileLeavesTheSlotAsItWas) {
  EXPECT_EQ(ISSnd_LoadSequencerPackage(2), 1) << "no file yet";
  EXPECT_EQ(Slot(2).index, -1);
  WriteCues(2, R"(<SoundCue SoundCueName="One"><SoundNode FilePath="a.wav"/></SoundCue>)");
  EXPECT_EQ(ISSnd_LoadSequencerPackage(2), 0) << "a later load still works";

  WriteAll(dir / "broken.xml", "<SoundCues><SoundCue");
  // Load is called directly because the package call does not read again for a loaded slot. The
  // different prefix "x/" would show up in audioPath if the failed load had written to it.
  EXPECT_EQ(ISSequencer::Load("x/", dir / "broken.xml", 2, Slot(2)), 1);
  EXPECT_EQ(Slot(2).cues.count("One"), 1u);
  EXPECT_EQ(Slot(2).audioPath, dir.Path() + "/");

  // A folder opens as a file of unbounded length: it is refused in one line.
  ASSERT_EQ(mkdir((dir / "folder.xml").c_str(), 0755), 0);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ISSequencer::Load("x/", dir / "folder.xml", 2, Slot(2)), 1);
  // The whole captured text is compared, so a second message would fail the test too.
  EXPECT_EQ("Storyloom: " + dir / "folder.xml: is not a regular file\n", ::testing::internal::GetCapturedStderr());
  EXPECT_EQ(Slot(2).cues.count("One"), 1u);
}

TEST_F(CuePackageTest, SlotsOutsideTheThreeAreRefused) {
  // The values just past each end of the valid slots 0 to 2.
  EXPECT_EQ(ISSnd_LoadSequencerPackage(3), 1);
  EXPECT_EQ(ISSnd_LoadSequencerPackage(-1), 1);
  EXPECT_EQ(ISSnd_UnloadSequencerPackage(3), 1);
}

TEST_F(CuePackageTest, TheAudioPathIsJoinedWithoutASeparator) {
  SoundTest::WriteTone(dir / "pre-n.wav", 0.2);
  // In a raw string "\n" is a backslash and an n, so the node's file is "n.wav". With the prefix
  // "pre-" it becomes "pre-n.wav", the tone written above; an added slash would miss it.
  WriteAll(dir / "p.xml", R"(<C><SoundCue SoundCueName="P"><SoundNode FilePath="sub\n.wav"/></SoundCue></C>)");
  ASSERT_EQ(ISSequencer::Load(dir / "pre-", dir / "p.xml", 0, Slot(0)), 0);
  ISSnd_BindSequenceStopEvent(IStage::ISSequenceStopEvent());
  ASSERT_EQ(ISSnd_PlaySequence("P", 1, -1, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(Sounding(0), "pre-n.wav");
}

}  // namespace

namespace {

// The scene demo title's three packages load from its configuration, relative to
// the title folder as the player runs, and every node names a sound there.
TEST(DemoTitleCuePackages, LoadAndNameSoundsThatExist) {
  // Saved because the configuration and sound paths are relative to the title folder, and the old
  // directory is restored at the end.
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(DEMO_TITLE), 0);
  gConfigFile.release();
  ASSERT_TRUE(gConfigFile.load("Data/config.xml"));
  for (int n = 0; n < IStage::ISSequencer::kPackageCount; ++n) {
    ASSERT_EQ(ISSnd_LoadSequencerPackage(n), 0) << n;
    const IStage::ISSequencer::MapNameToCue& slot = IStage::ISSequencer::s_NameToSoundCue[n];
    EXPECT_FALSE(slot.cues.empty()) << n;
    // Path and file are joined with no separator, as in playback, so audioPath must bring its own
    // slash. This has to run before the directory is changed back.
    for (const auto& cue : slot.cues)
      for (const IStage::ISSequencer::SoundNode* node = cue.second->firstNode; node; node = node->next)
        EXPECT_TRUE(File::isFileExist((slot.audioPath + node->file).c_str())) << cue.first << " " << node->file;
  }
  EXPECT_EQ(IStage::ISSequencer::s_NameToSoundCue[0].cues.count("Intro"), 1u);
  ISSnd_DestroySequencer();
  gConfigFile.release();
  ASSERT_EQ(chdir(previous), 0);
}

}  // namespace
