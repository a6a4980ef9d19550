// Sound elements of scene files: state and volume properties turned into
// plays, stops and volume changes through the sound call interface.
#include <sys/stat.h>

#include <string>

#include "AudioSystem/WembSoundFXInstance.h"
#include "AudioSystem/WembSoundInterface.h"
#include "SoundTestSupport.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiSound.h"
#include "Xui/Class/XuiSoundXAudio.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiStatus.h"
#include "XuiClassTestSupport.h"

namespace {

using Xui::XuiSoundXAudio;

// A parent that answers the base path its test gives it.
struct BasePathHolder : XuiObjectImplBase<BasePathHolder> {
  // DispatchMessage hands out a pointer into this string, so it has to outlive the call. Sound()
  // replaces it before making each holder, which means one base path is in force at a time.
  static std::string sPath;
  static std::int32_t DispatchMessage(BasePathHolder*, XUIMessage* m) {
    // Messages other than the base path request leave bHandled untouched, so this class does not
    // claim them.
    if (m->dwMessage != XM_GET_BASE_PATH) return 0;
    static_cast<XUIMessageGetBasePath*>(m->pvData)->szPath = sPath.c_str();
    m->bHandled = 1;
    return 0;
  }
};
std::string BasePathHolder::sPath;

class SoundElementTest : public ElementTest {
 protected:
  // The order matters: the parent class is registered before the inheriting tree is built, so that
  // the tree includes it, and the mixer is open before sndInit runs. The clock is switched to
  // virtual time first, so the three-second tones do not run out in real time while a test looks
  // at them.
  void SetUp() override {
    ElementTest::SetUp();
    XUIClass record = BasePathHolder::ClassRecord("BasePathHolder", "XuiElement");
    ASSERT_EQ(XuiRegisterClass(&record, &BasePathHolder::s_hClass), 0);
    XuiBuildInheritingTree();
    ZuliHost::DeviceClock::Get().UseVirtual(true);
    std::string error;
    ASSERT_TRUE(ZuliHost::AudioMixer::Get().Open("", error)) << error;
    SoundTest::WriteTone(dir / "tone.wav", 3.0);
    ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
    SoundTest::WriteTone(dir / "sub/tone.wav", 3.0);
    WembSound::sndMute(false);
    WembSound::sndInit();
    ASSERT_TRUE(WembSound::sndIsInited());
  }
  // Elements go first, while their class and the sound system still exist. Clearing s_hClass
  // leaves no stale handle for the next SetUp, which registers the class again.
  void TearDown() override {
    ElementTest::TearDown();
    XuiUnregisterClass("BasePathHolder");
    BasePathHolder::s_hClass = nullptr;
    WembSound::sndUnInit();
    ZuliHost::AudioMixer::Get().Close();
    ZuliHost::EventHub::Get().Reset();
    ZuliHost::DeviceClock::Get().UseVirtual(false);
  }
  // A sound element below a base-path holder.
  _XUIOBJ* Sound(char const* file, char const* base) {
    BasePathHolder::sPath = base;
    _XUIOBJ* holder = Make("BasePathHolder");
    _XUIOBJ* h = Make("XuiSoundXAudio", holder);
    SetString(h, "File", file);
    return h;
  }
  // The cast is unchecked, so the handle must belong to an object made as XuiSoundXAudio.
  static XuiSoundXAudio* Audio(_XUIOBJ* h) {
    void* instance = nullptr;
    XuiObjectFromHandle(XuiGetOuter(h), &instance);
    return static_cast<XuiSoundXAudio*>(instance);
  }
  static void SetString(_XUIOBJ* h, char const* name, char const* text) {
    XUIElementPropVal v;
    XUIElementPropVal_Construct(&v);
    XUIElementPropVal_SetString(&v, text);
    Set(h, name, v);
    // The value's string is given up once the property is set. The numeric setters below hold
    // plain values and skip this step.
    XUIElementPropVal_Destruct(&v);
  }
  static void SetUint(_XUIOBJ* h, char const* name, std::uint32_t value) {
    XUIElementPropVal v;
    XUIElementPropVal_Construct(&v);
    XUIElementPropVal_SetUint(&v, value);
    Set(h, name, v);
  }
  static void SetFloat(_XUIOBJ* h, char const* name, float value) {
    XUIElementPropVal v;
    XUIElementPropVal_Construct(&v);
    XUIElementPropVal_SetFloat(&v, value);
    Set(h, name, v);
  }
  static void SetBool(_XUIOBJ* h, char const* name, bool value) {
    XUIElementPropVal v;
    XUIElementPropVal_Construct(&v);
    XUIElementPropVal_SetBool(&v, value ? 1 : 0);
    Set(h, name, v);
  }
  // The property on whichever level of the object defines it.
  static void Set(_XUIOBJ* h, char const* name, XUIElementPropVal const& v) {
    // Property ids are looked up per level, so the value is set on the level that answered and not
    // on h itself. The walk starts at the outermost object and ends when a level has no base,
    // which reports the missing name as a failure.
    for (_XUIOBJ* level = XuiGetOuter(h); level;) {
      std::uint32_t id = 0;
      if (XuiObjectGetPropertyId(level, name, &id) >= 0) {
        ASSERT_EQ(XuiObjectSetProperty(level, id, 0, &v), 0) << name;
        return;
      }
      _XUIOBJ* base = nullptr;
      XuiGetBaseObject(level, &base);
      level = base;
    }
    FAIL() << "no property " << name;
  }
  // The trailing slash is needed because the element joins base path and File without adding a
  // separator.
  std::string Folder() const { return dir.Path() + "/"; }
  TempFolder dir;
};

TEST(SoundVolume, DecibelsConvertToTheSoundSystemsRangeAndClamp) {
  struct Case {
    float dB;
    // The cases fit 240 + 2.5 * dB: -10 gives 240 - 25 = 215, 6 gives 255 and -96 gives 0. Outside
    // that range the result clamps, so 7 would be 257.5 and becomes 255, and -97 would be -2.5 and
    // becomes 0.
    int volume;
  } const cases[] = {{-96, 0}, {6, 255}, {0, 240}, {-10, 215}, {7, 255}, {40, 255}, {-97, 0}, {-500, 0}};
  for (Case const& c : cases) EXPECT_EQ(Xui::XuiConvertVolume(c.dB), c.volume) << c.dB;
}

TEST_F(SoundElementTest, StateChangesPlayOnceAndStop) {
  _XUIOBJ* h = Sound("sub\\tone.wav", Folder().c_str());
  SetFloat(h, "Volume", -10);
  // Setting the volume alone starts nothing; -1 means that the element holds no sound.
  EXPECT_EQ(Audio(h)->m_sound, -1);
  SetUint(h, "State", 2);
  // The id is copied because the stop resets m_sound to -1, and the lookup after it still needs
  // the old id.
  WembSound::SFXInstID const id = Audio(h)->m_sound;
  ASSERT_NE(id, -1);
  WembSound::WembSoundFXInstance const* playing = WembSound::sndFindInstInfo(id);
  ASSERT_NE(playing, nullptr);
  // Base path and File joined as they are, backslashes turned into slashes.
  EXPECT_EQ(*playing->sfxFileName, Folder() + "sub/tone.wav");
  EXPECT_EQ(playing->playParams->volume, 215);
  EXPECT_EQ(playing->playParams->playType, 0);
  EXPECT_EQ(playing->playParams->priority, 128);
  SetUint(h, "State", 2);  // no change: no second play
  EXPECT_EQ(Audio(h)->m_sound, id);
  EXPECT_NE(WembSound::sndFindInstInfo(id), nullptr);
  SetUint(h, "State", 4);
  EXPECT_EQ(Audio(h)->m_sound, -1);
  EXPECT_EQ(WembSound::sndFindInstInfo(id), nullptr);
  // Stopping again with no sound held must leave the element as it is.
  SetUint(h, "State", 4);
  EXPECT_EQ(Audio(h)->m_sound, -1);
}

TEST_F(SoundElementTest, ALoopKeepsPlayingOnADirectPlayAndRestartsAfterAStop) {
  _XUIOBJ* h = Sound("tone.wav", Folder().c_str());
  SetBool(h, "Loop", true);
  SetUint(h, "State", 2);
  WembSound::SFXInstID const first = Audio(h)->m_sound;
  ASSERT_NE(first, -1);
  // A loop has play type 1, where the plain sound of the test above has 0.
  EXPECT_EQ(WembSound::sndFindInstInfo(first)->playParams->playType, 1);
  // The message asks for a play without touching State. The running loop must answer it by keeping
  // its instance, so the id stays the same.
  XUIMessage m;
  XuiMessage(&m, XM_SOUND_PLAY);
  XuiSendMessage(XuiGetOuter(h), &m);
  EXPECT_EQ(Audio(h)->m_sound, first);
  // State has to leave 2 first, since setting the value it already has does not start a play.
  SetUint(h, "State", 4);
  SetUint(h, "State", 2);
  EXPECT_NE(Audio(h)->m_sound, -1);
  EXPECT_NE(WembSound::sndFindInstInfo(Audio(h)->m_sound), nullptr);
  EXPECT_EQ(WembSound::sndFindInstInfo(first), nullptr);
}

TEST_F(SoundElementTest, FileRulesAndDestructionStopsTheSound) {
  // No base path: the File alone; an empty value keeps the File before.
  _XUIOBJ* h = Sound((Folder() + "tone.wav").c_str(), "");
  SetString(h, "File", "");
  EXPECT_EQ(Audio(h)->File, Folder() + "tone.wav");
  SetUint(h, "State", 2);
  WembSound::SFXInstID const id = Audio(h)->m_sound;
  ASSERT_NE(WembSound::sndFindInstInfo(id), nullptr);
  XuiDestroyObject(mRoots.back());
  // The root is taken off the list so that the fixture's teardown does not destroy it a second
  // time.
  mRoots.pop_back();
  // The destroy queue is run before the check, so that an object waiting in it is gone by then.
  Xui::XuiDestroyObjectInQueue();
  EXPECT_EQ(WembSound::sndFindInstInfo(id), nullptr);
}

TEST_F(SoundElementTest, FlatAccessorsFindTheSoundLevel) {
  _XUIOBJ* h = Sound("tone.wav", "");
  EXPECT_EQ(XuiSoundSetVolume(h, -20), 0);
  // The volume is set through one handle and read through the outer one; both must reach the same
  // sound level.
  EXPECT_FLOAT_EQ(XuiSoundGetVolume(XuiGetOuter(h)), -20);
  EXPECT_EQ(Audio(h)->m_sound, -1);  // stored without a message
  EXPECT_EQ(XuiSoundSetDirty(h), 0);
  EXPECT_EQ(XuiSoundIsDirty(h), 1);
  // This call answers 1 here, unlike the setters above, which return status 0.
  EXPECT_EQ(XuiSoundMute(h, 1), 1);
  EXPECT_EQ(XuiSoundIsMuted(h), 1);
  // A plain element has no sound level to find, so the accessors refuse its handle.
  _XUIOBJ* plain = Make();
  EXPECT_EQ(XuiSoundSetDirty(plain), XUI_E_INVALID_HANDLE);
  EXPECT_EQ(XuiSoundSetVolume(plain, 0), XUI_E_INVALID_HANDLE);
}

}  // namespace
