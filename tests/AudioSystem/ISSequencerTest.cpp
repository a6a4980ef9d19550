/*
 * Drives the cue sequencer through its ISSnd_ calls and checks what comes of starting, running and
 * stopping cues. The outcome is read from three places: the messages recorded for the cue's owner,
 * the caller ids that the bound stop event collects, and the name of the file a channel is
 * sounding. Time moves on when a test asks for it, mostly through SeqFrame, which runs the
 * sequencer before the sound system. One test calls the two halves apart, because it has to look
 * at the channel between them.
 */
#include <gtest/gtest.h>

#include <map>

#include "SequencerSupport.h"

namespace {

using namespace WembSound;
using IStage::gISSequencer;
using IStage::ISSequencer;
using SoundTest::OwnerMessages;
using SoundTest::SequencerTest;

const int kAuto = ISSequencer::eSeqType_Auto;

// Slot 0 gets cues with different node types and waits, slot 1 a single cue that shares the name
// Long. The configuration also names a cues2.xml that is not written here, so ISSnd_InitSequencer
// has to return 0 with that list absent.
class SoundSequencerTest : public SequencerTest {
 protected:
  void SetUp() override {
    // The base loads a configuration that holds just the paths of the cue lists. The lists
    // themselves can therefore be written below, as long as that happens before
    // ISSnd_InitSequencer.
    SequencerTest::SetUp();
    for (const char* name : {"n1.wav", "n2.wav", "n3.wav"}) SoundTest::WriteTone(dir / name, 0.2);
    SoundTest::WriteOgg(dir / "a.ogg", 3.0);
    SoundTest::WriteOgg(dir / "b.ogg", 3.0);
    WriteCues(0, R"(
      <SoundCue SoundCueName="Timed" SequenceName="s">
        <SoundNode FilePath="n1.wav" WaitTime="0" Volume="100"/>
        <SoundNode FilePath="n2.wav" WaitTime="500" Volume="100"/>
        <SoundNode FilePath="n3.wav" WaitTime="0" Volume="100"/></SoundCue>
      <SoundCue SoundCueName="Long"><SoundNode FilePath="long.wav" Volume="50"/></SoundCue>
      <SoundCue SoundCueName="Short"><SoundNode FilePath="n1.wav" Volume="50"/></SoundCue>
      <SoundCue SoundCueName="SpeechA"><SoundNode FilePath="n1.wav"/><SoundNode FilePath="a.ogg"/></SoundCue>
      <SoundCue SoundCueName="SpeechB"><SoundNode FilePath="b.ogg" Volume="80"/></SoundCue>
      <SoundCue SoundCueName="Empty"/>)");
    // The same cue name as in package 0, so a test can tell whether the package number took part
    // in a lookup or a stop.
    WriteCues(1, R"(<SoundCue SoundCueName="Long"><SoundNode FilePath="long.wav"/></SoundCue>)");
    ASSERT_EQ(ISSnd_InitSequencer(), 0);
    // The delegate captures the fixture. Destroying the sequencer can still fire it for a running
    // cue, and TearDown does that while the vector it writes to exists.
    ISSnd_BindSequenceStopEvent([this](unsigned long caller) {
      stopped.push_back(caller);
      playingInDelegate = ISSnd_IsSequencePlaying(caller);
      return 0;
    });
  }
  // The owner is an index into the fixture's four owner objects, so it must be 0 to 3. With notify
  // 1 the owner is told about the start as well as the end.
  int Play(const char* cue, unsigned long caller, int owner = 0, int exclusive = 0, int notify = 1, int package = 0) {
    return ISSnd_PlaySequence(cue, caller, kAuto, package, static_cast<unsigned long>(exclusive), Owner(owner), notify);
  }
  std::vector<unsigned long> stopped;
  int playingInDelegate = -1;
};

TEST_F(SoundSequencerTest, WaitsAreCountedFromTheRunAfterThePreviousNodeEnded) {
  ASSERT_EQ(Play("Timed", 7), 0);
  EXPECT_EQ(Sounding(0), "n1.wav") << "a first node without a wait starts at once";
  // The first sound starts inside Play, before any run, so it is entered by hand as run 0.
  std::map<std::string, int> started{{"n1.wav", 0}}, ended;
  std::string previous = "n1.wav";
  int stoppedAt = -1, stateZeroAt = -1;
  // The cap of 30 runs, 3 s of virtual time, ends the loop if the stop event does not come.
  for (int run = 1; run <= 30 && stoppedAt == -1; ++run) {
    // The sequencer starts sounds and the sound system ends them. Starts and the stop are
    // therefore read between the two calls, and ends after the second.
    ISSnd_RunSequencer(100);
    if (!stopped.empty()) stoppedAt = run;
    for (const auto& m : StateChanges(Owner(0)))
      if (m.newState == 0 && stateZeroAt == -1) stateZeroAt = run;
    // The assignment inside the index remembers the new name, so a sound that plays on over
    // several runs is entered once, with its first run.
    if (!Sounding(0).empty() && Sounding(0) != previous) started[previous = Sounding(0)] = run;
    Frame(100);
    // The channel stays silent through the 500 ms wait. The count check keeps the first silent run
    // from being overwritten by later ones.
    if (Sounding(0).empty() && !previous.empty() && !ended.count(previous)) ended[previous] = run;
  }
  ASSERT_EQ(ended.size(), 3u);
  // If n1 is found ended in run 3, run 4 begins the wait, runs 5 to 9 count five times 100 ms, and
  // n2 starts in run 9, which is 3 + 6.
  EXPECT_EQ(started["n2.wav"], ended["n1.wav"] + 6) << "one run to start waiting, then 500 ms";
  EXPECT_EQ(started["n3.wav"], ended["n2.wav"] + 1);
  EXPECT_EQ(stoppedAt, ended["n3.wav"] + 1);
  EXPECT_EQ(stateZeroAt, stoppedAt);
  EXPECT_EQ(stopped, std::vector<unsigned long>{7}) << "the stop event fires once";
  EXPECT_EQ(playingInDelegate, 1) << "the channel still reads as playing inside the delegate";

  const auto changes = StateChanges(Owner(0));
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].callerId, 7u);
  EXPECT_EQ(changes[0].oldState, 0);
  EXPECT_EQ(changes[0].newState, 1);
  EXPECT_EQ(changes[1].oldState, 1);
  EXPECT_EQ(changes[1].newState, 0);
  EXPECT_EQ(changes[1].flag, 0);
  EXPECT_EQ(Events(Owner(0), IStage::eSequenceEvent_SoundStarted), 3);
  EXPECT_EQ(Events(Owner(0), IStage::eSequenceEvent_SoundEnded), 3);
  EXPECT_EQ(ISSnd_IsSequencePlaying(7), 0);
}

// The first loop goes by the name: the last extension decides, in upper or lower case, so
// a.ogg.wav is normal and the dot in a folder name plays no part.
TEST(SoundSequencer, OggFilesAreSpeechEverythingElseNormal) {
  const struct {
    const char* file;
    int type;
  } cases[] = {{"a.ogg", eSoundType_Speech},     {"dir.x/A.OgG", eSoundType_Speech}, {"a.wav", eSoundType_Normal},
               {"a.ogg.wav", eSoundType_Normal}, {"noextension", eSoundType_Normal}, {"", eSoundType_Normal},
               {nullptr, eSoundType_Normal}};
  for (const auto& c : cases) EXPECT_EQ(ISSequencer::CheckSoundType(c.file), c.type) << (c.file ? c.file : "null");
  // A file is what its bytes say: a WAV named ".ogg" is no voice, an OGG
  // named ".wav" is one.
  TempFolder dir;
  SoundTest::WriteTone(dir / "tone.ogg", 0.1);
  SoundTest::WriteTone(dir / "voice.wav", 0.1, 0.5f, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  EXPECT_EQ(ISSequencer::CheckSoundType((dir / "tone.ogg").c_str()), eSoundType_Normal);
  EXPECT_EQ(ISSequencer::CheckSoundType((dir / "voice.wav").c_str()), eSoundType_Speech);
}

// Long lasts 3 s and the test advances 32 ms, so no channel becomes free because its sound ran
// out.
TEST_F(SoundSequencerTest, AnEleventhCueFindsNoChannelUntilTheNextRun) {
  for (unsigned long caller = 1; caller <= 10; ++caller) ASSERT_EQ(Play("Long", caller), 0) << caller;
  EXPECT_EQ(Play("Long", 11), kISSndFailure);
  EXPECT_EQ(ISSnd_IsSequencePlaying(kISSndAnyCaller), 1);

  SeqFrame(16);
  // The arguments are notify, caller and package. The caller reads as stopped at once, but its
  // channel is given back in the next run.
  ASSERT_EQ(ISSnd_StopSequence(1, 3, 0), 0);
  EXPECT_EQ(ISSnd_IsSequencePlaying(3), 0);
  EXPECT_EQ(Play("Long", 11), kISSndFailure) << "the stopped channel waits for the next run";
  SeqFrame(16);
  EXPECT_EQ(Play("Long", 11), 0);
  EXPECT_EQ(ISSnd_IsSequencePlaying(11), 1);
}

// A cue that cannot start must leave no trace: no start message that would lack its end, and no
// stop event.
TEST_F(SoundSequencerTest, UnknownEmptyAndOutOfSlotCuesFailWithoutOwnerMessages) {
  EXPECT_EQ(Play("Nope", 1), kISSndFailure);
  EXPECT_EQ(Play("Empty", 1), kISSndFailure);
  EXPECT_EQ(Play("Long", 1, 0, 0, 1, 3), kISSndFailure);
  EXPECT_EQ(Play("Long", 1, 0, 0, 1, -1), kISSndFailure);
  EXPECT_EQ(ISSnd_PlaySequence(nullptr, 1, kAuto, 0, 0, nullptr, 1), kISSndFailure);
  EXPECT_TRUE(OwnerMessages().empty());
  EXPECT_TRUE(stopped.empty());
}

TEST_F(SoundSequencerTest, AnOggCuePreemptsAnOlderCueWithOggStillToPlay) {
  ASSERT_EQ(Play("SpeechA", 1, 1), 0);
  EXPECT_EQ(Sounding(0), "n1.wav") << "its OGG node is still to come";
  ASSERT_EQ(Play("SpeechB", 2, 2), 0);
  EXPECT_EQ(ISSnd_IsSequencePlaying(1), 0);
  EXPECT_EQ(ISSnd_IsSequencePlaying(2), 1);
  EXPECT_EQ(Sounding(1), "b.ogg");
  // The new cue sits in channel 1, because the cue it stopped still holds channel 0 until a run
  // frees it.
  EXPECT_EQ(sndFindInstInfo(gISSequencer[1]->GetSound())->soundType, unsigned(eSoundType_Speech));
  const auto changes = StateChanges(Owner(1));
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].newState, 0);
  EXPECT_EQ(Events(Owner(1), IStage::eSequenceEvent_SoundEnded), 1);
  EXPECT_EQ(stopped, std::vector<unsigned long>{1});
}

TEST_F(SoundSequencerTest, ANonExclusiveSpeechCueGivesWayToNarration) {
  ASSERT_NE(PlayFile("long.wav", eSoundType_Speech), -1);
  // The play reports success although the cue has already stopped itself by the time the call
  // returns. Notify 0 held back the start message, which leaves the change from 1 to 0 as the
  // single one recorded.
  EXPECT_EQ(Play("SpeechB", 4, 1, 0, /*notify*/ 0), 0);
  EXPECT_EQ(ISSnd_IsSequencePlaying(4), 0);
  EXPECT_TRUE(sndIsPlayingSpeech());
  const auto changes = StateChanges(Owner(1));
  ASSERT_EQ(changes.size(), 1u) << "the self-stop tells the owner though the cue had notify 0";
  EXPECT_EQ(changes[0].oldState, 1);
  EXPECT_EQ(changes[0].newState, 0);
  EXPECT_EQ(stopped, std::vector<unsigned long>{4});
}

TEST_F(SoundSequencerTest, AnExclusiveCueMutesFilePlaysUntilItEnds) {
  ASSERT_NE(PlayFile("long.wav", eSoundType_Normal), -1);
  ASSERT_EQ(Play("Short", 1, 0, /*exclusive*/ 1), 0);
  EXPECT_EQ(Sounding(0), "n1.wav");
  EXPECT_EQ(PlayFile("tone.wav", eSoundType_Normal), -1);
  EXPECT_EQ(PlayFile("tone.wav", eSoundType_Music), -1);
  EXPECT_NE(sndPlaySFX("chime"), -1) << "list plays are not muted";
  // The sound lasts 0.2 s, so ten runs of 100 ms leave ample room, and the mute must go with the
  // end of the cue.
  for (int run = 0; run < 10 && ISSnd_IsSequencePlaying(1); ++run) SeqFrame(100);
  ASSERT_EQ(ISSnd_IsSequencePlaying(1), 0);
  EXPECT_NE(PlayFile("tone.wav", eSoundType_Normal), -1);
}

TEST_F(SoundSequencerTest, ANodeSoundStoppedSilentlyEndsTheCueAndLiftsTheMute) {
  ASSERT_EQ(Play("Long", 1, 0, /*exclusive*/ 1), 0);
  ASSERT_EQ(PlayFile("tone.wav", eSoundType_Normal), -1);
  // The silent stop gives the sequencer no cue end at this point, so the test allows two runs for
  // the channel to notice that its sound is gone. A mute left behind here would block later file
  // plays.
  sndStopAll(false, nullptr);
  SeqFrame(16);
  SeqFrame(16);
  EXPECT_EQ(ISSnd_IsSequencePlaying(1), 0);
  EXPECT_EQ(stopped, std::vector<unsigned long>{1});
  EXPECT_NE(PlayFile("tone.wav", eSoundType_Normal), -1);
}

TEST_F(SoundSequencerTest, DestroyingTheSequencerLiftsAnExclusiveMute) {
  ASSERT_EQ(Play("Long", 1, 0, /*exclusive*/ 1), 0);
  // A running cue still gets its stop event. TearDown destroys the sequencer once more, so a
  // second call must be accepted.
  ISSnd_DestroySequencer();
  EXPECT_EQ(stopped, std::vector<unsigned long>{1});
  EXPECT_NE(PlayFile("tone.wav", eSoundType_Normal), -1);
  EXPECT_EQ(ISSnd_PlaySequence("Long", 2, kAuto, 0, 0, nullptr, 0), kISSndFailure) << "no channels left";
}

TEST_F(SoundSequencerTest, ANodeSoundStoppedFromOutsideEndsTheCue) {
  ASSERT_EQ(Play("Timed", 5, 1), 0);
  // Timed has two nodes left, but a stop from outside ends the whole cue instead of moving on to
  // the next node.
  ASSERT_EQ(sndStopSound(gISSequencer[0]->GetSound()), 0);
  EXPECT_EQ(stopped, std::vector<unsigned long>{5}) << "at once";
  EXPECT_EQ(Events(Owner(1), IStage::eSequenceEvent_SoundEnded), 1);
  EXPECT_EQ(StateChanges(Owner(1)).size(), 1u);
  SeqFrame(16);
  ASSERT_EQ(StateChanges(Owner(1)).size(), 2u) << "the state change at the next run";
  EXPECT_EQ(stopped.size(), 1u);
}

TEST_F(SoundSequencerTest, StopSequenceMatchesCallerAndPackage) {
  ASSERT_EQ(Play("Long", 1, 1), 0);
  ASSERT_EQ(Play("Long", 2, 2), 0);
  ASSERT_EQ(Play("Long", 2, 3, 0, 1, 1), 0);
  // Caller 2 has a cue in both packages, and the one in package 1 alone may stop.
  ISSnd_StopSequence(1, 2, 1);
  EXPECT_EQ(ISSnd_IsSequencePlaying(2), 1) << "package 0's cue with caller 2 plays on";
  EXPECT_EQ(StateChanges(Owner(3)).back().newState, 0);
  EXPECT_EQ(Events(Owner(3), IStage::eSequenceEvent_SoundEnded), 1);
  ISSnd_StopSequence(0, 1, 0);
  EXPECT_EQ(ISSnd_IsSequencePlaying(1), 0);
  EXPECT_EQ(StateChanges(Owner(1)).size(), 1u) << "a stop with notify 0 is silent";
  // The stop event comes for both stops, in their order, even for the one with notify 0 that the
  // owner does not hear of.
  EXPECT_EQ(stopped, (std::vector<unsigned long>{2, 1}));
}

TEST_F(SoundSequencerTest, APauseOfTheNodeSoundIsReportedWithFlagOne) {
  ASSERT_EQ(Play("Long", 1, 1), 0);
  // No run follows, so both the pause and the resume have to be reported from within sndPause.
  // Their flag of 1 sets them apart from the changes a cue makes by starting or ending, which
  // carry 0.
  ASSERT_EQ(sndPause(gISSequencer[0]->GetSound(), true), 0);
  EXPECT_EQ(gISSequencer[0]->GetState(), ISSequencer::eSeqState_Paused);
  ASSERT_EQ(sndPause(gISSequencer[0]->GetSound(), false), 0);
  const auto changes = StateChanges(Owner(1));
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[1].newState, 2);
  EXPECT_EQ(changes[1].flag, 1);
  EXPECT_EQ(changes[2].newState, 1);
  EXPECT_EQ(changes[2].flag, 1);
}

TEST_F(SoundSequencerTest, UnloadingAPackageStopsItsCuesSilently) {
  ASSERT_EQ(Play("Long", 1, 1, 0, 1, 1), 0);
  ASSERT_EQ(ISSnd_UnloadSequencerPackage(1), 0);
  EXPECT_EQ(ISSnd_IsSequencePlaying(1), 0);
  EXPECT_EQ(StateChanges(Owner(1)).size(), 1u);
  // An index of -1 marks the slot's name table as empty.
  EXPECT_EQ(ISSequencer::s_NameToSoundCue[1].index, -1);
  // One more run has to cope with the channel whose cue came from the unloaded package.
  SeqFrame(16);
}

TEST_F(SoundSequencerTest, StopEventsAreBoundClearedAndReadBack) {
  IStage::ISSequenceStopEvent event;
  ISSnd_GetSequenceStopEvent(event);
  EXPECT_TRUE(static_cast<bool>(event));
  ISSnd_ClearSequenceStopEvent();
  ISSnd_GetSequenceStopEvent(event);
  EXPECT_FALSE(static_cast<bool>(event));
  ASSERT_EQ(Play("Short", 1), 0);
  ISSnd_StopAllSequencer();
  EXPECT_TRUE(stopped.empty());
}

}  // namespace
