/*
 * Checks how an XML sound list becomes effects, samples and buffers, and how buffers for single
 * file plays are handed out. Most tests load a list and look effects up by name through the bank,
 * which gives an id first and then the effect. Tests for unreadable lists and for a system that
 * was not initialised use a bank of their own. Two plain tests work without a bank, on the random
 * choice of a sample and on telling a file's kind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "AudioSystem/WembSoundBank.h"
#include "AudioSystem/WembSoundBuffer.h"
#include "AudioSystem/WembSoundFX.h"
#include "Base/Trace.h"
#include "SoundTestSupport.h"

namespace {

using namespace WembSound;
using SoundTest::SoundSystemTest;

class SoundListTest : public SoundSystemTest {
 protected:
  WembSoundFXBank& Bank() { return *system->getFXBank(); }
  // An unknown name gives id -1, for which the bank returns null. The test then fails softly and
  // goes on with a shared empty effect, because ASSERT cannot be used in a function that returns a
  // value.
  const WembSoundFX& Effect(const char* name) {
    static WembSoundFX none;
    const WembSoundFX* fx = Bank().getSoundFX(Bank().getSoundFXID(name));
    EXPECT_NE(fx, nullptr) << name;
    return fx ? *fx : none;
  }
};

TEST_F(SoundListTest, NodesLoadInOrderWithTheFirstOfANameKept) {
  LoadList(R"(<SFXNode SFXName="a"><SFXSample FileName="tone.wav" Volume="10"/></SFXNode>
              <SFXNode><SFXSample FileName="tone.wav"/></SFXNode>
              <SFXNode SFXName=""><SFXSample FileName="tone.wav"/></SFXNode>
              <SFXNode SFXName="a"><SFXSample FileName="long.wav" Volume="20"/></SFXNode>
              <SFXNode SFXName="nofile"><SFXSample Volume="20"/></SFXNode>
              <Other SFXName="other"><SFXSample FileName="tone.wav"/></Other>
              <SFXNode SFXName="b" MixType="Blend" SoundType="Speech" SampleNum="9">
                <SFXSample FileName="tone.wav"/><SFXSample FileName="long.wav"/></SFXNode>
              <SFXNode SFXName="c" MixType="blend" SoundType="Noise" MaxDist="100" MinDist="0">
                <SFXSample FileName="tone.wav"/></SFXNode>
              <SFXNode SFXName="d" SoundType="Music" MaxDist="300" MinDist="20">
                <SFXSample FileName="short.wav" PlayType="Loop"/></SFXNode>)");
  // Nine nodes give four effects. Nodes without a name or a file, with a name already taken or
  // with another tag are skipped and use up no id, so b follows a directly as 1.
  ASSERT_EQ(Bank().getSoundFXCount(), 4u);
  EXPECT_EQ(Bank().getSoundFXID("a"), 0);
  EXPECT_EQ(Bank().getSoundFXID("b"), 1);
  EXPECT_EQ(Bank().getSoundFXID("c"), 2);
  EXPECT_EQ(Bank().getSoundFXID("d"), 3);
  EXPECT_EQ(Bank().getSoundFXID("nofile"), -1);
  EXPECT_EQ(Bank().getSoundFXID("other"), -1);
  EXPECT_EQ(Bank().getSoundFX(4), nullptr);
  EXPECT_EQ(Bank().getSoundFX(-1), nullptr);
  EXPECT_EQ(Effect("a").samples[0].volume, 10) << "the first node of a name wins";

  const WembSoundFX& b = Effect("b");
  EXPECT_EQ(b.blend, 1u);
  EXPECT_EQ(b.soundType, unsigned(eSoundType_Speech));
  EXPECT_EQ(b.sampleCount(), 2u);
  EXPECT_EQ(b.samples[0].buffer, Effect("a").samples[0].buffer) << "one buffer per file";
  const WembSoundFX& c = Effect("c");
  EXPECT_EQ(c.blend, 0u) << "only \"Blend\" blends";
  EXPECT_EQ(c.soundType, unsigned(eSoundType_Normal));
  EXPECT_EQ(c.is3D, 0u) << "both distances must be non-zero";
  const WembSoundFX& d = Effect("d");
  EXPECT_EQ(d.is3D, 1u);
  EXPECT_EQ(d.maxDist, 300);
  EXPECT_EQ(d.minDist, 20);
  EXPECT_TRUE(d.isLoop());
  EXPECT_FALSE(b.isLoop());
  // Five samples in the kept effects name three different files, and samples of the same file
  // share a buffer.
  EXPECT_EQ(Bank().getSoundBank()->bufferCount(), 3u);
}

TEST_F(SoundListTest, SampleAttributesAreClampedOrCutToTheirBytes) {
  struct Case {
    const char* attributes;
    int volume, pan, priority, loopCount, playType;
  };
  // Volume is clamped to 0 to 255, so 300 and a number too long for an int both give 255, and -5
  // gives 0. Numbers are read up to the first character that does not fit: +77xyz is 77 and abc is
  // 0.
  const Case cases[] = {
      {R"(Pan="-20")", 0, 0, 0, 0, eSoundPlayType_Once},
      {R"(Pan="236")", 0, -20, 0, 0, eSoundPlayType_Once},
      {R"(Pan="100" Volume="300")", 255, 100, 0, 0, eSoundPlayType_Once},
      {R"(Volume="-5" Priority="300")", 0, 0, 44, 0, eSoundPlayType_Once},
      {R"(Volume=" +77xyz" LoopCount="259" PlayType="Repeat")", 77, 0, 0, 3, eSoundPlayType_Repeat},
      {R"(Volume="99999999999999999999" PlayType="loop")", 255, 0, 0, 0, eSoundPlayType_Once},
      {R"(Volume="abc" Pan="1000" PlayType="Loop")", 0, -1, 0, 0, eSoundPlayType_Loop},
  };
  std::string nodes;
  // Every case gets a name of its own, since a repeated name would be dropped as a duplicate.
  for (size_t i = 0; i < std::size(cases); ++i)
    nodes += "<SFXNode SFXName=\"s" + std::to_string(i) + "\"><SFXSample FileName=\"tone.wav\" " + cases[i].attributes +
             "/></SFXNode>";
  LoadList(nodes);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].attributes);
    // With at() a missing sample raises an exception that fails the test, where a plain index
    // would read past the end.
    const WembSoundFXSample& s = Effect(("s" + std::to_string(i)).c_str()).samples.at(0);
    EXPECT_EQ(s.volume, cases[i].volume);
    // Pan is clamped to 0 to 255 first and then read as a signed byte. So -20 becomes 0, 236
    // becomes 236 - 256 = -20, and 1000 becomes 255 and then -1.
    EXPECT_EQ(s.pan, cases[i].pan);
    // Priority is cut to its low byte without clamping: 300 - 256 is 44.
    EXPECT_EQ(s.priority, cases[i].priority);
    // The loop count is cut in the same way: 259 - 256 is 3.
    EXPECT_EQ(s.loopCount, cases[i].loopCount);
    // The play type must match in upper and lower case, so loop falls back to playing once.
    EXPECT_EQ(s.playType, cases[i].playType);
  }
}

TEST_F(SoundListTest, TenSamplesAtMostWithOneMessage) {
  std::string samples;
  // The volume equals the position in the list, which lets the check on the tenth sample show that
  // the first ten were kept in order.
  for (int i = 0; i < 12; ++i) samples += "<SFXSample FileName=\"tone.wav\" Volume=\"" + std::to_string(i) + "\"/>";
  const unsigned level = getTraceLevel();
  // The message is a trace line, so the level is raised for the load to send it to stdout. The old
  // level is put back before the first ASSERT, which could otherwise leave the test with the level
  // changed.
  setTraceLevel(kTraceLevelStdout);
  testing::internal::CaptureStdout();
  LoadList("<SFXNode SFXName=\"many\" MixType=\"Blend\">" + samples + "</SFXNode>");
  const std::string out = testing::internal::GetCapturedStdout();
  setTraceLevel(level);
  const WembSoundFX& fx = Effect("many");
  ASSERT_EQ(fx.sampleCount(), 10u);
  EXPECT_EQ(fx.samples[9].volume, 9);
  const std::string message = "many: sample is too many! must less than 10";
  EXPECT_NE(out.find(message), std::string::npos) << out;
  // The first and the last place found are the same, so the message stands there once although two
  // samples were dropped.
  EXPECT_EQ(out.find(message), out.rfind(message)) << "one message";
}

TEST_F(SoundListTest, SampleFilesOutsideTheSoundFolderGetNoBuffer) {
  LoadList(R"(<SFXNode SFXName="e" MixType="Blend">
                <SFXSample FileName="../escape.wav"/><SFXSample FileName="/etc/x.wav"/>
                <SFXSample FileName="a\..\..\x.wav"/><SFXSample FileName="song.mp3"/>
                <SFXSample FileName="missing..name.wav"/><SFXSample FileName="tone.wav"/></SFXNode>)");
  const WembSoundFX& fx = Effect("e");
  ASSERT_EQ(fx.sampleCount(), 6u) << "the samples keep their places";
  // Refused are a path that climbs out with dots, an absolute path, the same climb written with
  // backslashes, and a file type that is not supported.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(fx.samples[i].buffer, nullptr) << i;
  EXPECT_NE(fx.samples[4].buffer, nullptr) << "dots inside a name are fine";
  EXPECT_NE(fx.samples[5].buffer, nullptr);
}

// A list that is there and cannot be read loads nothing and says why in one
// line; a missing one says nothing (a title may have no names).
TEST_F(SoundListTest, ABrokenFileLoadsNothingWithALine) {
  // The text with the NUL byte is built with its length of 85, because a string made from the
  // literal alone would end at the NUL.
  const struct {
    const char* file;
    std::string text;  // none: a folder of that name
    const char* line;  // "": none
  } cases[] = {
      {"broken.xml", "<SFXList><SFXNode SFXName=\"a\"><SFXSample FileName=\"tone.wav\"/>",
       "broken.xml: the sound list has a parse error at line 1: "},
      {"empty.xml", "", "empty.xml: the sound list is empty; no sound plays by name"},
      {"blank.xml", "  \n\t\n", "blank.xml: the sound list is empty"},
      {"nul.xml",
       std::string("<SFXList>\n<SFXNode SFXName=\"a\0b\"><SFXSample FileName=\"tone.wav\"/></SFXNode></SFXList>", 85),
       "nul.xml: the sound list holds a NUL byte at line 2"},
      {"comment.xml", "<!-- only a comment -->", "comment.xml: the sound list "},
      {"folder.xml", "", "folder.xml: is not a regular file"},
      {"absent.xml", "", ""},
  };
  // One bank takes all the broken files in turn, so the count of 0 at the end shows that none of
  // them left an effect behind.
  WembSoundFXBank bank;
  ASSERT_EQ(bank.initialize(system), 0);
  for (const auto& c : cases) {
    const std::string path = dir / c.file;
    if (std::string(c.file) == "folder.xml")
      std::filesystem::create_directory(path);
    else if (std::string(c.file) != "absent.xml")
      WriteAll(path, c.text);
    // The capture spans just the load, so the text compared below is what the load itself wrote.
    testing::internal::CaptureStderr();
    EXPECT_EQ(bank.loadSoundFXFile(path.c_str(), (dir.Path() + "/").c_str()), -1) << c.file;
    const std::string said = testing::internal::GetCapturedStderr();
    if (*c.line) {
      EXPECT_NE(said.find(c.line), std::string::npos) << c.file << ": " << said;
      // One line break means the reason was given in a single line, whatever detail follows the
      // expected beginning.
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.file << ": " << said;
    } else {
      EXPECT_EQ(said, "") << c.file;
    }
  }
  EXPECT_EQ(bank.getSoundFXCount(), 0u);
  EXPECT_EQ(bank.initialize(nullptr), -3);
}

TEST_F(SoundListTest, SamplesOfAnUninitializedSystemHaveNoBuffer) {
  WembSoundSystem* idle = nullptr;
  // The system is created but not initialised. The list still loads and keeps its effect, and the
  // sample merely has no buffer. The root element is called L, so the loader does not depend on
  // its name.
  ASSERT_EQ(WembSoundSystem::create(&idle), 0);
  WriteAll(dir / "list.xml", R"(<L><SFXNode SFXName="a"><SFXSample FileName="tone.wav"/></SFXNode></L>)");
  WembSoundFXBank bank;
  bank.initialize(idle);
  EXPECT_EQ(bank.loadSoundFXFile((dir / "list.xml").c_str(), (dir.Path() + "/").c_str()), 0);
  ASSERT_NE(bank.getSoundFX(0), nullptr);
  EXPECT_EQ(bank.getSoundFX(0)->samples[0].buffer, nullptr);
  EXPECT_EQ(bank.loadSound((dir / "tone.wav").c_str()), nullptr);
  WembSoundSystem::destroy(idle);
}

TEST(WembSoundFX, RandomChoiceFollowsTheRunningSumOfWeights) {
  WembSoundFX fx;
  for (int weight : {1, 0, 3}) {
    WembSoundFXSample sample;
    sample.probability = static_cast<uint8_t>(weight);
    fx.samples.push_back(sample);
  }
  EXPECT_EQ(fx.totalProbability(), 4u);
  // The weights 1, 0, 3 give the running sums 1, 1, 4, and the first sample whose sum reaches x is
  // taken: x = 1 gives sample 0, x = 2 gives sample 2. Sample 1 adds nothing to the sum before it,
  // so it cannot be the first to reach any x.
  const unsigned expected[] = {0, 0, 2, 2, 2};
  for (unsigned x = 0; x <= 4; ++x) EXPECT_EQ(fx.pickSample(x), expected[x]) << "x = " << x;
  for (int i = 0; i < 200; ++i) {
    fx.genNextSampleRandom();
    EXPECT_NE(fx.nextSample, 1u) << "a weight of 0 is never chosen";
  }
  for (WembSoundFXSample& s : fx.samples) s.probability = 0;
  fx.genNextSampleRandom();
  EXPECT_EQ(fx.nextSample, 0u) << "no weights: the first sample";
}

TEST(WembSoundBuffer, SourceTypeIsTheFileKind) {
  struct Case {
    const char* path;
    eSoundSourceType type;
  };
  // The extension counts in upper or lower case, but it needs a dot and a name before it, so .ogg
  // and xxwav are both unknown.
  const Case cases[] = {{"Sound/a.WAV", eSoundSourceType_Wav},  {"x.ogg", eSoundSourceType_Ogg},
                        {"b.mid", eSoundSourceType_Mid},        {"b.MIDI", eSoundSourceType_Mid},
                        {"song.mp3", eSoundSourceType_Unknown}, {".ogg", eSoundSourceType_Unknown},
                        {"xxwav", eSoundSourceType_Unknown}};
  for (const Case& c : cases) EXPECT_EQ(WembSoundBuffer::sourceTypeOf(c.path), c.type) << c.path;
  EXPECT_EQ(WembSoundBuffer::sourceTypeOf(nullptr), eSoundSourceType_Unknown);
  TempFolder dir;
  SoundTest::WriteTone(dir / "tone.ogg", 0.1);
  EXPECT_EQ(WembSoundBuffer::sourceTypeOf((dir / "tone.ogg").c_str()), eSoundSourceType_Wav) << "a WAV named .ogg";
}

TEST_F(SoundListTest, FilePlayBuffersComeFromAPoolOf32) {
  LoadList("");
  std::vector<WembSoundBuffer*> taken;
  // Unlike samples in a list, file plays do not share: 32 loads of the same file take 32 buffers,
  // and the next one gets null.
  for (int i = 0; i < 32; ++i) taken.push_back(Bank().loadSound((dir / "tone.wav").c_str()));
  for (WembSoundBuffer* b : taken) ASSERT_NE(b, nullptr);
  EXPECT_EQ(Bank().loadSound((dir / "tone.wav").c_str()), nullptr);
  EXPECT_EQ(Bank().loadSound((dir / "tone.mp3").c_str()), nullptr);
  Bank().freeMemory(taken.back());
  EXPECT_EQ(Bank().getSoundBank()->pooledBuffersInUse(), 31u);
  // The freed buffer is handed out again and must carry the path of the new load.
  taken.back() = Bank().loadSound((dir / "tone.wav").c_str());
  EXPECT_STREQ(taken.back()->getPath(), (dir / "tone.wav").c_str());
  // Each buffer from loadSound has to be given back through freeMemory, or the pool stays short.
  for (WembSoundBuffer* b : taken) Bank().freeMemory(b);
  EXPECT_EQ(Bank().getSoundBank()->pooledBuffersInUse(), 0u);
  // A path of any length is kept whole.
  const std::filesystem::path deep =
      std::filesystem::path(dir.Path()) / std::string(120, 'a') / std::string(120, 'b') / std::string(120, 'c');
  // Three nested folders of 120 characters make the path longer than 360 characters, while each
  // single name stays within the usual limit of 255.
  std::filesystem::create_directories(deep);
  SoundTest::WriteTone(deep / "tone.wav", 0.1);
  const std::string longPath = (deep / "tone.wav").string();
  WembSoundBuffer* kept = Bank().loadSound(longPath.c_str());
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->getPath(), longPath);
  Bank().freeMemory(kept);
}

}  // namespace
