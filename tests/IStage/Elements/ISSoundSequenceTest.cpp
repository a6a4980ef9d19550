/*
 * Drives sound-sequence elements through play and stop messages and asks the sequencer whether
 * their cue is playing. The two sides meet in the caller id: each element holds its own, and the
 * sequencer is queried with it. The fixture writes the tone and the cue files first, then starts
 * the sequencer and loads package 2, and only then sets up the element library and registers the
 * class.
 */
#include "ElementsTestKit.h"
#include "SequencerSupport.h"

namespace {

using IStage::ISSoundSequence;

// Sound-sequence elements on the sequencer with the cues of package 2.
class SoundSequenceTest : public SoundTest::SequencerTest {
 protected:
  void SetUp() override {
    SoundTest::SequencerTest::SetUp();
    SoundTest::WriteTone(dir / "n1.wav", 2.0);
    WriteCues(0, "");
    WriteCues(1, "");
    WriteCues(2, R"(<SoundCue SoundCueName="a/b"><SoundNode FilePath="n1.wav"/></SoundCue>)");
    ASSERT_EQ(ISSnd_InitSequencer(), 0);
    ASSERT_EQ(ISSnd_LoadSequencerPackage(2), 0);
    Xui::XuiInstallElementLibrary();
    ASSERT_EQ(XuiInit(nullptr), 0);
    XUIClass record = ISSoundSequence::ClassRecord("ISSoundSequence", "XuiSoundXAudio");
    ASSERT_EQ(XuiRegisterClass(&record, &ISSoundSequence::s_hClass), 0);
    XuiBuildInheritingTree();
  }
  void TearDown() override {
    // The objects go first, queue included, while their class, the framework and the sequencer are
    // still up.
    for (_XUIOBJ* h : mObjects) XuiDestroyObject(h);
    Xui::XuiDestroyObjectInQueue();
    XuiUnregisterClass("ISSoundSequence");
    ISSoundSequence::s_hClass = nullptr;
    XuiUninit();
    SoundTest::SequencerTest::TearDown();
  }
  _XUIOBJ* Make() {
    _XUIOBJ* h = nullptr;
    EXPECT_EQ(XuiCreateObject("ISSoundSequence", &h), 0);
    ++sCreated;
    mObjects.push_back(h);
    return h;
  }
  static ISSoundSequence* S(_XUIOBJ* h) {
    void* instance = nullptr;
    XuiObjectFromHandle(XuiDynamicCast(h, ISSoundSequence::s_hClass), &instance);
    return static_cast<ISSoundSequence*>(instance);
  }
  static void Send(_XUIOBJ* h, std::uint32_t id) {
    XUIMessage m;
    XuiMessage(&m, id);
    XuiSendMessage(XuiGetOuter(h), &m);
  }
  static void SetFile(_XUIOBJ* h, char const* text) {
    XUIElementPropVal v;
    XUIElementPropVal_Construct(&v);
    XUIElementPropVal_SetString(&v, text);
    std::uint32_t id = 0;
    ASSERT_GE(XuiObjectGetPropertyId(XuiGetOuter(h), "File", &id), 0);
    EXPECT_EQ(XuiObjectSetProperty(XuiGetOuter(h), id, 0, &v), 0);
    XUIElementPropVal_Destruct(&v);
  }

  // Static, so it counts over all tests of the process, as the caller ids do.
  static inline int sCreated = 0;
  std::vector<_XUIOBJ*> mObjects;
};

TEST_F(SoundSequenceTest, CallerIdsCountUpFrom10000) {
  // Read before the first Make, which raises the count. If another test has already made an
  // element, the exact start of 10000 can't be expected and only the steps of one are checked.
  bool const first = sCreated == 0;
  unsigned long const a = S(Make())->m_nCallerId, b = S(Make())->m_nCallerId, c = S(Make())->m_nCallerId;
  if (first) {
    EXPECT_EQ(a, 10000ul) << "the first element of the process";
  }
  EXPECT_GE(a, 10000ul);
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(c, a + 2);
}

TEST_F(SoundSequenceTest, FileNamesACueThatPlayAndStopDrive) {
  _XUIOBJ* h = Make();
  unsigned long const caller = S(h)->m_nCallerId;
  Send(h, XM_SOUND_PLAY);
  EXPECT_FALSE(ISSnd_IsSequencePlaying(caller)) << "no file, no cue";

  SetFile(h, "a\\b");
  // The backslash of the property text has become a slash, which makes it match the cue name "a/b"
  // in the package.
  EXPECT_STREQ(S(h)->m_sSequenceName, "a/b");
  Send(h, XM_SOUND_PLAY);
  SeqFrame(20);
  EXPECT_TRUE(ISSnd_IsSequencePlaying(caller));
  Send(h, XM_SOUND_STOP);
  EXPECT_FALSE(ISSnd_IsSequencePlaying(caller));
  Send(h, XM_SOUND_STOP);  // nothing playing: nothing happens

  Send(h, XM_SOUND_PLAY);
  SeqFrame(20);
  ASSERT_TRUE(ISSnd_IsSequencePlaying(caller));
  XuiDestroyObject(h);
  // The element is already destroyed, so TearDown must not find its handle in the list again.
  mObjects.clear();
  Xui::XuiDestroyObjectInQueue();
  EXPECT_FALSE(ISSnd_IsSequencePlaying(caller)) << "destroying the element stops its cue";
}

}  // namespace
