/*
 * Supplies the fixture for control tests together with classes that watch or answer messages from
 * inside the element tree. A test writes a skin with Visual and Skin, loads it, creates controls,
 * sets their properties and then calls InitResources, which makes a control look up its visual.
 * The helper classes keep their records and answers in static members, shared by all their
 * instances, so SetUp clears them before each test. TearDown takes everything apart in a fixed
 * order, with objects going before the skins they draw from.
 */
#pragma once
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/XuiElementTimeline.h"
#include "XuiClassTestSupport.h"

// Classes a control test registers: a spy over the control, a holder that
// answers a visual prefix and a base path, and a notification recorder.

// Records the focus and key messages it sees, then lets the control go on.
struct SpyControl : XuiObjectImplBase<SpyControl> {
  struct Seen {
    _XUIOBJ* who;
    std::uint32_t id;
    _XUIOBJ* other;
  };
  static inline std::vector<Seen> sSeen;
  static std::int32_t DispatchMessage(SpyControl* self, XUIMessage* m) {
    if (m->dwMessage == XM_SET_FOCUS || m->dwMessage == XM_KILL_FOCUS) {
      sSeen.push_back({XuiGetOuter(self->m_hObj), m->dwMessage, static_cast<XUIMessageFocus*>(m->pvData)->hOther});
    } else if (m->dwMessage == XM_KEY_DOWN || m->dwMessage == XM_KEY_UP) {
      sSeen.push_back({XuiGetOuter(self->m_hObj), m->dwMessage, nullptr});
    }
    return 0;
  }
  // Seen entries store outer handles, so the argument is converted too and a handle to any level
  // of the object will match.
  static int Count(_XUIOBJ* who, std::uint32_t id) {
    int n = 0;
    for (Seen const& s : sSeen) n += s.who == XuiGetOuter(who) && s.id == id;
    return n;
  }
};

struct PrefixHolder : XuiObjectImplBase<PrefixHolder> {
  static inline std::string sPrefix;
  static inline std::string sBase;
  static std::int32_t DispatchMessage(PrefixHolder*, XUIMessage* m) {
    // An empty string means no answer: the message stays unhandled, as if the holder were an
    // ordinary element.
    if (m->dwMessage == XM_GET_VISUAL_PREFIX && !sPrefix.empty()) {
      // The message receives a pointer into the static string, so the string must not change while
      // the receiver still uses that pointer.
      static_cast<XUIMessageGetSetVisualPrefix*>(m->pvData)->szPrefix = sPrefix.c_str();
      m->bHandled = 1;
    } else if (m->dwMessage == XM_GET_BASE_PATH && !sBase.empty()) {
      static_cast<XUIMessageGetBasePath*>(m->pvData)->szPath = sBase.c_str();
      m->bHandled = 1;
    }
    return 0;
  }
};

// Records the notifications that bubble up to it and stops them; a
// value-changing notification gets its new value replaced when asked.
struct NotifyRecorder : XuiObjectImplBase<NotifyRecorder> {
  struct Seen {
    std::uint32_t code;
    _XUIOBJ* source;  // outer handle
    std::vector<std::int32_t> words;
    std::uint8_t byte;
  };
  static inline std::vector<Seen> sSeen;
  // A negative value leaves notifications alone; zero and above replace the proposed value, so 0
  // is a usable replacement.
  static inline std::int32_t sReplaceChanging = -1;
  static std::int32_t DispatchMessage(NotifyRecorder*, XUIMessage* m) {
    if (m->dwMessage != XM_NOTIFY) return 0;
    XUINotify* n = static_cast<XUINotify*>(m->pvData);
    Seen seen{n->dwNotify, XuiGetOuter(n->hObjSource), {}, 0};
    // Only a one-byte payload is kept here; for other sizes the field stays 0.
    if (n->cbData == 1) seen.byte = *static_cast<std::uint8_t*>(n->pvData);
    if (n->dwNotify == XUI_NOTIFY_VALUE_CHANGING || n->dwNotify == XUI_NOTIFY_VALUE_CHANGED) {
      std::int32_t* words = static_cast<std::int32_t*>(n->pvData);
      // cbData counts bytes: a payload of 12 gives 3 words.
      seen.words.assign(words, words + n->cbData / 4);
      // Writes into the sender's own payload, which is how the replacement gets back to it. The
      // words were copied just before, so sSeen keeps the value originally proposed.
      if (n->dwNotify == XUI_NOTIFY_VALUE_CHANGING && sReplaceChanging >= 0) words[1] = sReplaceChanging;
    }
    sSeen.push_back(seen);
    m->bHandled = 1;
    return 0;
  }
  static std::vector<std::uint32_t> Codes() {
    std::vector<std::uint32_t> codes;
    for (Seen const& s : sSeen) codes.push_back(s.code);
    return codes;
  }
};

class ControlTest : public ElementTest {
 protected:
  void SetUp() override {
    // The framework has to be running before classes can be registered. The inheriting tree is
    // then built again so that it includes the three added here.
    ElementTest::SetUp();
    Register(SpyControl::ClassRecord("SpyControl", "XuiControl"), &SpyControl::s_hClass);
    Register(PrefixHolder::ClassRecord("PrefixHolder", "XuiElement"), &PrefixHolder::s_hClass);
    Register(NotifyRecorder::ClassRecord("NotifyRecorder", "XuiElement"), &NotifyRecorder::s_hClass);
    XuiBuildInheritingTree();
    NotifyRecorder::sSeen.clear();
    NotifyRecorder::sReplaceChanging = -1;
    SpyControl::sSeen.clear();
    PrefixHolder::sPrefix.clear();
    PrefixHolder::sBase.clear();
    // The process id keeps parallel test processes off each other's skin files.
    mFolder = testing::TempDir() + "xui_control_" + std::to_string(::getpid()) + "_" +
              std::to_string(reinterpret_cast<std::uintptr_t>(this));
  }
  void TearDown() override {
    for (_XUIOBJ* h : mRoots) XuiDestroyObject(h);
    // ElementTest::TearDown walks the same list, so it is emptied to keep the roots from being
    // destroyed twice.
    mRoots.clear();
    Xui::XuiDestroyObjectInQueue();
    // Visuals share the data of their skin, so the skins go only after the queue has destroyed the
    // objects.
    Xui::XuiDestroySkins();
    ElementTest::TearDown();
    for (char const* name : {"SpyControl", "PrefixHolder", "NotifyRecorder"}) XuiUnregisterClass(name);
    // The handles are static and would otherwise still refer to the unregistered classes when the
    // next test registers them again.
    SpyControl::s_hClass = PrefixHolder::s_hClass = NotifyRecorder::s_hClass = nullptr;
    for (std::string const& f : mFiles) std::remove(f.c_str());
  }
  // A failed assertion returns from this function only; SetUp carries on with its next line.
  static void Register(XUIClass record, _XUICLASS** handle) { ASSERT_EQ(XuiRegisterClass(&record, handle), 0); }

  // A skin file holding the visuals given as XML text.
  std::string Skin(std::string const& name, std::string const& visuals) {
    std::string const path = mFolder + "_" + name + ".xui";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::string const text =
        "<XuiCanvas version=\"000c\"><Properties><Id>Skin</Id></Properties>" + visuals + "</XuiCanvas>";
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    mFiles.push_back(path);
    return path;
  }
  // One visual: its id, width (a marker), children and named frames
  // ("Name=time" items, plain play frames, so ranges keep their loop;
  // "Name=time!" a stop frame).
  static std::string Visual(std::string const& id, int width, std::vector<std::string> const& frames,
                            std::string const& children = "") {
    std::string text = "<XuiVisual><Properties><Id>" + id + "</Id><Width>" + std::to_string(width) +
                       "</Width><Height>40</Height></Properties>" + children;
    // Without frames the visual gets no Timelines block at all, which is how a test makes a visual
    // with nothing to play.
    if (!frames.empty()) {
      // A keyframed child gives the timeline its length of 40 frames.
      text += "<XuiElement><Properties><Id>Pad</Id></Properties></XuiElement><Timelines><NamedFrames>";
      for (std::string const& f : frames) {
        std::size_t const eq = f.find('=');
        std::string const frameName = f.substr(0, eq);
        bool const stop = f.back() == '!';
        // For "EndNormal=10!" the equals sign is at 9 and the size is 13, so 13 - 9 - 1 - 1 = 2
        // characters remain: "10".
        std::string const time = f.substr(eq + 1, f.size() - eq - 1 - (stop ? 1 : 0));
        text += "<NamedFrame><Name>" + frameName + "</Name><Time>" + time + "</Time><Command>" +
                (stop ? "stop" : "play") + "</Command></NamedFrame>";
      }
      // Both keys hold opacity 1, so the child looks the same on every frame.
      text +=
          "</NamedFrames><Timeline><Id>Pad</Id><TimelineProp>Opacity</TimelineProp>"
          "<KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>40</Time><Prop>1</Prop></KeyFrame>"
          "</Timeline></Timelines>";
    }
    return text + "</XuiVisual>";
  }

  _XUIOBJ* Control(char const* cls = "XuiControl", _XUIOBJ* parent = nullptr, float w = 100, float h = 40) {
    _XUIOBJ* c = Make(cls, parent);
    XuiElementSetBounds(c, w, h);
    return c;
  }
  // Sent by hand so that a test can set properties such as Visual before the lookup runs, or
  // repeat the lookup later.
  static void InitResources(_XUIOBJ* h) {
    XUIMessage m;
    XuiMessage(&m, XM_INIT_RESOURCES);
    XuiSendMessage(XuiGetOuter(h), &m);
  }
  static Xui::XuiControl* C(_XUIOBJ* h) { return Xui::XuiControlFromHandle(h); }
  static _XUIOBJ* VisualOf(_XUIOBJ* h) {
    _XUIOBJ* v = nullptr;
    XuiControlGetVisual(h, &v);
    return v;
  }
  static float VisualWidth(_XUIOBJ* h) {
    _XUIOBJ* v = VisualOf(h);
    // No visual gives -1, which cannot be mistaken for one of the marker widths.
    return v ? Xui::XuiElementFromHandle(v)->Width : -1;
  }
  static void SetString(_XUIOBJ* h, char const* name, char const* text) {
    XUIElementPropVal v;
    XUIElementPropVal_Construct(&v);
    XUIElementPropVal_SetString(&v, text);
    // On whichever level of the object defines the property.
    bool found = false;
    // Starts at the most derived level and moves down through the base objects until one knows the
    // name. Each step starts with a null base, which ends the walk when there is no further level.
    for (_XUIOBJ* level = XuiGetOuter(h); level && !found;) {
      std::uint32_t id = 0;
      if (XuiObjectGetPropertyId(level, name, &id) >= 0) {
        EXPECT_EQ(XuiObjectSetProperty(level, id, 0, &v), 0) << name;
        found = true;
      }
      _XUIOBJ* base = nullptr;
      XuiGetBaseObject(level, &base);
      level = base;
    }
    // A misspelled property name fails the test here and does not go unnoticed.
    EXPECT_TRUE(found) << name;
    XUIElementPropVal_Destruct(&v);
  }
  // The run state of an element's timeline (all zero without one).
  static XUITimelineCtl const& Playing(_XUIOBJ* h) {
    XUITimeline* timeline = nullptr;
    XuiElementGetTimeline(h, &timeline);
    static XUITimelineCtl none{};
    // The reference points into the live timeline and follows later changes, so copy it to compare
    // two moments.
    return timeline ? timeline->mControl : none;
  }
  // A pointer message at (x, y) to the object.
  static std::int32_t Mouse(_XUIOBJ* h, std::uint32_t id, float x, float y) {
    XUIMessage m;
    XUIMessageMouse mouse;
    XuiMessage(&m, id);
    _XuiMessageExtra(&m, &mouse, kXUIMessageMouseSize);
    mouse.x = x;
    mouse.y = y;
    return XuiSendMessage(XuiGetOuter(h), &m);
  }
  static void SetEnabled(_XUIOBJ* h, bool on) {
    XUIMessage m;
    XUIMessageEnableState s;
    XuiMessageEnableState(&m, &s, XM_SET_ENABLE_STATE, on ? 1 : 0);
    XuiSendMessage(XuiGetOuter(h), &m);
  }

  std::string mFolder;
  std::vector<std::string> mFiles;
};
