/*
 * Builds a whole page around the story text elements for each test and takes it apart again. SetUp
 * starts the framework, registers whatever element classes it lacks, then puts a settable clock,
 * one spread monitor and a fresh engine context in place before creating the page scene. A test
 * next loads a skin, adds a block, sends it messages and moves time with Tick. The clock, the
 * monitor and the page scene's lists are shared by all these steps, and TearDown undoes them in an
 * order that the frameworks' ownership dictates.
 */
#include "StoryTextTestKit.h"

#include <unistd.h>

#include <filesystem>

namespace {

std::vector<char const*> sStandIns;

// Only classes registered here enter sStandIns, so TearDown leaves alone those the framework
// brought itself. The handle is written only on registration; when the class is already known it
// stays as it was. A failed ASSERT leaves this function alone, not SetUp.
void RegisterIfMissing(XUIClass record, _XUICLASS** handle) {
  if (XuiFindClass(record.mClassName)) return;
  ASSERT_EQ(XuiRegisterClass(&record, handle), 0) << record.mClassName;
  sStandIns.push_back(record.mClassName);
}

// Each state is cut at its '=': "Focus=10" becomes a frame named Focus at time 10. The opacity is
// 1 at both keys, so playing changes nothing visible, and the last key at 80 lies beyond the last
// state frame, 75.
std::string VisualXml(std::string const& id, std::string const& children) {
  std::string text = "<XuiVisual><Properties><Id>" + id + "</Id><Width>100</Width><Height>40</Height></Properties>" +
                     children +
                     "<XuiElement><Properties><Id>Pad</Id></Properties></XuiElement><Timelines><NamedFrames>";
  for (char const* f : StoryTextTest::kStates) {
    std::string const item = f;
    std::size_t const eq = item.find('=');
    text += "<NamedFrame><Name>" + item.substr(0, eq) + "</Name><Time>" + item.substr(eq + 1) +
            "</Time><Command>play</Command></NamedFrame>";
  }
  return text +
         "</NamedFrames><Timeline><Id>Pad</Id><TimelineProp>Opacity</TimelineProp>"
         "<KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>80</Time><Prop>1</Prop></KeyFrame>"
         "</Timeline></Timelines></XuiVisual>";
}

}  // namespace

void StoryTextTest::SetUp() {
  xuiTestGL().MakeCurrent();
  Xui::XuiInstallElementLibrary();
  ASSERT_EQ(XuiInit(nullptr), 0);
  sStandIns.clear();
  // Base classes come before those built on them: ISMediaText and ISActiveText name XuiLabel as
  // their base. The inheritance tree is built once they are all in.
  RegisterIfMissing(StandInCanvas::ClassRecord("XuiCanvas", "XuiElement"), &StandInCanvas::s_hClass);
  RegisterIfMissing(StandInLabel::ClassRecord("XuiLabel", "XuiControl"), &StandInLabel::s_hClass);
  RegisterIfMissing(TestPageScene::ClassRecord("ISBaseScene", "XuiElement"), &TestPageScene::s_hClass);
  RegisterIfMissing(IStage::ISMediaText::ClassRecord("ISMediaText", "XuiLabel"), &IStage::ISMediaText::s_hClass);
  RegisterIfMissing(IStage::ISActiveText::ClassRecord("ISActiveText", "XuiLabel"), &IStage::ISActiveText::s_hClass);
  XuiBuildInheritingTree();

  // The old manager goes and the path is saved before it is overwritten, so that the next manager
  // starts with the demo title's fonts and TearDown can put the path back.
  delete XFontManager::instance_;
  XFontManager::instance_ = nullptr;
  mSavedFontPath = XFontManager::sPath;
  std::strcpy(XFontManager::sPath, DEMO_TITLE "/Data/Fonts");
  glViewport(0, 0, Morvanta::Zuli::ZuliOpenGLConfig::kWidth, Morvanta::Zuli::ZuliOpenGLConfig::kHeight);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  RH_Set2DMode(0, 0, Morvanta::Zuli::ZuliOpenGLConfig::kWidth, Morvanta::Zuli::ZuliOpenGLConfig::kHeight);

  mClock.ms = 1000;
  sys::setAppClock(&mClock);
  mMonitor = new SpreadRecordsMonitor;
  // The scene's monitor and lists are static and outlive a test, so they are set anew here.
  // Elements reach this one monitor both by asking the scene and through the context.
  TestPageScene::sMonitor = mMonitor;
  TestPageScene::sStates.clear();
  TestPageScene::sPresses.clear();
  IStage::g_pIStageContext = new IStage::IStageContext;
  IStage::g_pIStageContext->m_bSaveOnDestroy = false;
  IStage::g_pIStageContext->m_pSpreadMonitor = mMonitor;
  IStage::g_pIStageContext->m_nPlayerManualLevel = static_cast<IStage::LEVEL_ID>(1);

  ASSERT_EQ(XuiCreateObject("ISBaseScene", &mScene), 0);
  XuiElementSetBounds(mScene, 480, 272);
  // Of this process alone: test processes run in parallel.
  mSkinFile = testing::TempDir() + "story_text_skin_" + std::to_string(::getpid()) + ".xui";
}

// Objects go before the skins and classes they use, and the context goes before XuiUninit because
// its memory belongs to the framework.
void StoryTextTest::TearDown() {
  XuiDestroyObject(mScene);
  Xui::XuiDestroyObjectInQueue();
  Xui::XuiDestroySkins();
  // Derived classes are listed before their bases, the reverse of registration, and a name is
  // unregistered only if sStandIns holds it.
  for (char const* name : {"ISActiveText", "ISMediaText", "ISBaseScene", "XuiLabel", "XuiCanvas"}) {
    for (char const* mine : sStandIns) {
      if (std::strcmp(mine, name) == 0) XuiUnregisterClass(name);
    }
  }
  IStage::ISMediaText::s_hClass = nullptr;
  IStage::ISActiveText::s_hClass = nullptr;
  TestPageScene::s_hClass = StandInLabel::s_hClass = StandInCanvas::s_hClass = nullptr;
  // The context lives in the framework's memory.
  IStage::g_pIStageContext->m_pSpreadMonitor = nullptr;
  delete IStage::g_pIStageContext;
  IStage::g_pIStageContext = nullptr;
  XuiUninit();
  // The fixture owns the monitor. The context's pointer was cleared before the context was
  // deleted, which leaves this as the one place that frees it.
  delete mMonitor;
  TestPageScene::sMonitor = nullptr;
  sys::setAppClock(nullptr);
  IStage::ISMediaText::SetHudRefreshHook(nullptr);
  XFontManager::instance().mImmediateDraw = 1;
  delete XFontManager::instance_;
  XFontManager::instance_ = nullptr;
  std::strcpy(XFontManager::sPath, mSavedFontPath.c_str());
  std::remove(mSkinFile.c_str());
}

// The colour is printed as eight hex digits, so the default gives "FF000000". Each call overwrites
// the same file. Call it after SetUp, which picks the file name.
void StoryTextTest::LoadSkin(std::uint32_t argb, int pointSize, std::string const& more) {
  char presenter[512];
  std::snprintf(presenter, sizeof(presenter),
                "<XuiTextPresenter><Properties><Id>Text</Id><Width>100</Width><Height>30</Height>"
                "<TextColor>%08X</TextColor><PointSize>%d</PointSize></Properties></XuiTextPresenter>",
                argb, pointSize);
  std::string const skin =
      "<XuiCanvas version=\"000c\"><Properties><Id>Skin</Id></Properties>" + VisualXml("StoryText", presenter) +
      VisualXml("StoryTextGroup",
                std::string(presenter) + "<XuiGroup><Properties><Id>Spin</Id></Properties></XuiGroup>") +
      more + "</XuiCanvas>";
  FILE* f = std::fopen(mSkinFile.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(skin.data(), 1, skin.size(), f);
  std::fclose(f);
  ASSERT_EQ(XuiLoadVisualFromText(mSkinFile.c_str(), nullptr), 0);
}

// Checks use EXPECT because a function that returns a value cannot use ASSERT. The text record is
// not made here: a test adds it to the monitor with this id as its source name.
_XUIOBJ* StoryTextTest::Block(char const* id, float w, float h, int page, int level) {
  _XUIOBJ* block = nullptr;
  EXPECT_EQ(XuiCreateObject("ISMediaText", &block), 0);
  EXPECT_EQ(XuiElementAddChild(mScene, block), 0);
  XuiElementSetBounds(block, w, h);
  SetString(block, "Id", id);
  SetString(block, "Visual", "StoryText");
  SetInt(block, "PageID", page);
  SetInt(block, "Level", level);
  return block;
}

void StoryTextTest::InitResources(_XUIOBJ* h) {
  XUIMessage m;
  XuiMessage(&m, XM_INIT_RESOURCES);
  XuiSendMessage(XuiGetOuter(h), &m);
}

IStage::ISMediaText* StoryTextTest::M(_XUIOBJ* h) {
  void* instance = nullptr;
  XuiObjectFromHandle(XuiDynamicCast(h, IStage::ISMediaText::s_hClass), &instance);
  return static_cast<IStage::ISMediaText*>(instance);
}

IStage::ISActiveText* StoryTextTest::W(_XUIOBJ* h) {
  void* instance = nullptr;
  XuiObjectFromHandle(XuiDynamicCast(h, IStage::ISActiveText::s_hClass), &instance);
  return static_cast<IStage::ISActiveText*>(instance);
}

// Positions in the result differ from those in m_nWordList: with word, separator, word, the second
// word is at 1 here but at 2 there. The pointers still belong to the block.
std::vector<IStage::ISActiveText*> StoryTextTest::Words(IStage::ISMediaText* block) {
  std::vector<IStage::ISActiveText*> out;
  for (IStage::ISActiveText* w : block->m_nWordList) {
    if (!w->m_nIsSeparator) out.push_back(w);
  }
  return out;
}

namespace {
// Starts at the outermost class level and goes down through the bases to the first that knows the
// name. The property id is used on the very level that gave it. Running out of levels fails the
// test with the name.
void SetOnLevel(_XUIOBJ* h, char const* name, XUIElementPropVal const& v) {
  for (_XUIOBJ* level = XuiGetOuter(h); level;) {
    std::uint32_t id = 0;
    if (XuiObjectGetPropertyId(level, name, &id) >= 0) {
      EXPECT_EQ(XuiObjectSetProperty(level, id, 0, &v), 0) << name;
      return;
    }
    _XUIOBJ* base = nullptr;
    XuiGetBaseObject(level, &base);
    level = base;
  }
  ADD_FAILURE() << "no property " << name;
}
}  // namespace

void StoryTextTest::SetInt(_XUIOBJ* h, char const* name, int value) {
  XUIElementPropVal v;
  XUIElementPropVal_Construct(&v);
  XUIElementPropVal_SetInt(&v, value);
  SetOnLevel(h, name, v);
}

void StoryTextTest::SetString(_XUIOBJ* h, char const* name, char const* value) {
  XUIElementPropVal v;
  XUIElementPropVal_Construct(&v);
  XUIElementPropVal_SetString(&v, value);
  SetOnLevel(h, name, v);
  // Runs even when the property was not found, since SetOnLevel reports that failure and returns
  // normally.
  XUIElementPropVal_Destruct(&v);
}

std::int32_t StoryTextTest::Render(_XUIOBJ* h) {
  XUIMessage m;
  XUIMessageRender r;
  XuiMessageRender(&m, &r, nullptr, 0, 0);
  return XuiInvokeRender(XuiGetOuter(h), &m);
}

// The clock moves before the timers run, so their handlers already read the new time: from the
// starting 1000, Tick(500) runs them at 1500. They run once however large the step, so gradual
// changes need several calls.
void StoryTextTest::Tick(unsigned ms) {
  mClock.ms += ms;
  XuiTimersRun(static_cast<int>(ms));
}
