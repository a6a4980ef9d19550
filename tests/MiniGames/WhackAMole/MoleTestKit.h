#pragma once
// A mini-game scene on navigation slot 6 of a real canvas, with the groups
// the mole engine looks for, mole pictures from a skin, a stand-in for the
// game, a configuration file written in the test and a table of recording
// commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../Base/ScopedTempFolder.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/Core/IStageModule.h"
#include "MiniGames/WhackAMole/IMoleLogic.h"
#include "MiniGames/WhackAMole/MoleInfo.h"
#include "MiniGames/WhackAMole/ZebCommand.h"
#include "Xui/Class/XuiCanvas.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Core/XuiAnim.h"
#include "XuiControlTestKit.h"

namespace moletest {

// The game as the engine sees it.
class FakeMoleLogic : public IMoleLogic {
 public:
  void changeScore(int delta) override { score += delta; }
  void changeTime(int delta) override { time += delta; }
  int getTime() override { return time; }
  int getScore() override { return score; }
  // Keeps the last length asked for, while score and time above add up.
  void freezeForAWhile(float seconds) override { frozen = seconds; }
  MoleEmitter* getMoleEmitter() override { return emitter; }
  MoleWhacker* getMoleWhacker() override { return whacker; }
  _XUIOBJ* getMoleTypesGroupXuiObj() override { return group; }
  void getLastTapPosition(float& x, float& y) override {
    x = tapX;
    y = tapY;
  }
  TimeEvents* getTimeEvents() override { return events; }

  int score = 0;
  int time = 60;
  float frozen = 0;
  float tapX = 0;
  float tapY = 0;
  // These pointers are not owned. A test that sets one must keep its object alive while the engine
  // may ask for it.
  MoleEmitter* emitter = nullptr;
  MoleWhacker* whacker = nullptr;
  TimeEvents* events = nullptr;
  _XUIOBJ* group = nullptr;
};

// What the recording commands saw, in order.
inline std::vector<std::string> gSaid;

// "say WORD" records the word; "skip" and "interrupt" mark the mole's hit.
inline bool Say(MoleType const*, MoleInfo*, MoleCommand const&, CommandContext* c) {
  std::string s;
  // Takes the next word of the command text, so "say C2 : skip" records C2 and leaves the rest for
  // the next command.
  parseCommandParam(*c, s);
  gSaid.push_back(s);
  return true;
}
inline bool Skip(MoleType const*, MoleInfo* mole, MoleCommand const&, CommandContext*) {
  // Stores the phase, not a plain flag, so the mark is tied to the phase the mole was in when hit.
  if (mole) mole->skipHit = mole->status;
  return true;
}
inline bool Interrupt(MoleType const*, MoleInfo* mole, MoleCommand const&, CommandContext*) {
  if (mole) mole->interruptHit = true;
  return true;
}
// The commands a test's texts can use. The table's length is computed from this array in SetUp, so
// a new row needs no other change.
inline EvalFuncInfo gSpyRows[] = {{"say", &Say}, {"skip", &Skip}, {"interrupt", &Interrupt}, {"pass", &eval_Pass}};

class MoleSceneTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    RegisterClasses();
    gSaid.clear();
    mContext = new IStage::IStageContext;
    // Set so that deleting the context in TearDown does not save anything.
    mContext->m_bSaveOnDestroy = false;
    mContext->m_pModule = new IStage::IStageModule;
    IStage::g_pIStageContext = mContext;
    mCanvas = Make("XuiCanvas");
    XuiElementSetBounds(mCanvas, 480, 272);
    mContext->m_pModule->m_hCanvas = mCanvas;
    XuiCreateObject("XuiScene", &mScene);
    XuiElementSetBounds(mScene, 480, 272);
    ASSERT_EQ(XuiSceneNavigateFirst(mCanvas, mScene, 255), 0);
    Xui::XuiCanvasFromHandle(mCanvas)->m_mapNavScenes[6].m_hScene = mScene;
    // Frames 0..10 then a stop; "Loop" repeats itself.
    std::string const skin =
        Visual("MolePic", 30, {"In=0", "EndIn=10!", "Out=12", "EndOut=20!"}) +
        Visual("HammerPic", 20,
               {"In=0", "EndIn=12!", "Grab=14", "EndGrab=18!", "Miss=20", "EndMiss=24!", "Out=26", "EndOut=30!"}) +
        Visual("LongHammerPic", 20, {"In=0", "EndIn=30!", "Grab=31", "EndGrab=32!", "Out=33", "EndOut=34!"}) +
        "<XuiVisual><Properties><Id>LoopPic</Id><Width>30</Width><Height>40</Height></Properties>"
        "<XuiElement><Properties><Id>Pad</Id></Properties></XuiElement><Timelines><NamedFrames>"
        "<NamedFrame><Name>Loop</Name><Time>0</Time><Command>play</Command></NamedFrame>"
        "<NamedFrame><Name>EndLoop</Name><Time>10</Time><Command>gotoandplay</Command><Target>Loop</Target>"
        "</NamedFrame></NamedFrames><Timeline><Id>Pad</Id><TimelineProp>Opacity</TimelineProp>"
        "<KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>40</Time><Prop>1</Prop></KeyFrame>"
        "</Timeline></Timelines></XuiVisual>" +
        ExtraVisuals();
    // LoopPic is spelled out because its frame 10 jumps back to "Loop", where the other visuals
    // stop. An animation or effect on it therefore does not come to an end by itself. Its last key
    // frame, at 40, lies beyond the jump.
    ASSERT_EQ(XuiLoadVisualFromText(Skin("moles", skin).c_str(), nullptr), 0);
    mTypes = Group("MoleTypes");
    mLogic.group = mTypes;
    // The engine finds the game through this static pointer, so it must be set before a test calls
    // code that asks for the emitter, the group or the tap.
    MoleInfo::moleLogic = &mLogic;
    // Returns the table that was in use, which TearDown installs again.
    mBefore = useEvalFuncTable({gSpyRows, sizeof gSpyRows / sizeof gSpyRows[0]});
  }
  void TearDown() override {
    useEvalFuncTable(mBefore);
    MoleInfo::moleLogic = nullptr;
    // The cloned pictures are destroyed here, ahead of the base class's own teardown.
    for (_XUIOBJ* v : mVisuals) XuiDestroyObject(v);
    mVisuals.clear();
    // The module gives up the canvas before the base class tears down, and the global context
    // pointer is cleared before the context is deleted, so neither is left pointing at a destroyed
    // object.
    mContext->m_pModule->m_hCanvas = nullptr;
    ControlTest::TearDown();
    IStage::g_pIStageContext = nullptr;
    delete mContext->m_pModule;
    mContext->m_pModule = nullptr;
    delete mContext;
  }

  // Classes the extra visuals use, registered before the skin is read.
  virtual void RegisterClasses() {}
  // Appended to the skin text during SetUp, so an override returns complete visual elements and
  // cannot rely on what its own SetUp does later.
  virtual std::string ExtraVisuals() { return ""; }

  _XUIOBJ* Group(char const* id, _XUIOBJ* parent = nullptr) {
    // Without a parent the group goes directly into the scene.
    _XUIOBJ* g = Make("XuiGroup", parent ? parent : mScene);
    SetString(g, "Id", id);
    return g;
  }
  // A control of the group, showing the visual named.
  _XUIOBJ* Child(_XUIOBJ* group, char const* id, char const* visual = "MolePic", float x = 0, float y = 0) {
    _XUIOBJ* c = Control("XuiControl", group, 30, 40);
    SetString(c, "Id", id);
    SetString(c, "Visual", visual);
    float const at[3] = {x, y, 0};
    XuiElementSetPosition(c, at);
    return c;
  }
  // A picture of the control that the test destroys.
  _XUIOBJ* Picture(_XUIOBJ* control) {
    _XUIOBJ* v = nullptr;
    XuiCloneVisualFromControl(control, &v);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns nothing.
    EXPECT_NE(nullptr, v);
    mVisuals.push_back(v);
    return v;
  }
  static XuiVector At(_XUIOBJ* h) {
    float v[3] = {0, 0, 0};
    XuiElementGetPosition(h, v);
    return {v[0], v[1], v[2]};
  }
  static void Place(_XUIOBJ* h, float x, float y) {
    float const at[3] = {x, y, 0};
    XuiElementSetPosition(h, at);
  }
  // Writes the XML text as the configuration and loads it.
  void Load(ConfigFile& file, std::string const& nodes) {
    // The name is the same for every call, so a second Load in a test replaces the text on disk.
    std::string const path = mFolder.write("game.xml", "<config>\n" + nodes + "</config>\n");
    // A failure here leaves Load but not the test that called it.
    ASSERT_TRUE(file.load(path.c_str()));
  }
  // Nested nodes make the dotted keys: a node T inside "MoleTypes" with a property PRI is read as
  // MoleTypes.T.PRI.
  static std::string Node(std::string const& name, std::string const& inner) {
    return "<node name=\"" + name + "\" nodeType=\"childNode\">" + inner + "</node>\n";
  }
  static std::string Props(std::string const& inner) {
    return "<props nodeType=\"nodeProperty\">" + inner + "</props>";
  }
  static std::string P(std::string const& name, std::string const& type, std::string const& value) {
    // The value is inserted as it stands, so a quotation mark in it has to be written as &quot;.
    return "<p name=\"" + name + "\" type=\"" + type + "\" value=\"" + value + "\"/>";
  }
  static std::string V3(std::string const& name, float x, float y, float z) {
    return "<p name=\"" + name + "\" type=\"vector3\" v0=\"" + std::to_string(x) + "\" v1=\"" + std::to_string(y) +
           "\" v2=\"" + std::to_string(z) + "\"/>";
  }
  static std::string Captured(std::function<void()> const& run) {
    // Captures do not nest: run must not call Captured itself.
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
  }
  static bool Has(std::string const& out, std::string const& what) { return out.find(what) != std::string::npos; }

  IStage::IStageContext* mContext = nullptr;
  _XUIOBJ* mCanvas = nullptr;
  _XUIOBJ* mScene = nullptr;
  _XUIOBJ* mTypes = nullptr;
  // The static game pointer refers to this member, so TearDown clears that pointer while the
  // fixture still exists.
  FakeMoleLogic mLogic;
  EvalFuncTable mBefore{};
  std::vector<_XUIOBJ*> mVisuals;
  ScopedTempFolder mFolder;
};

}  // namespace moletest
