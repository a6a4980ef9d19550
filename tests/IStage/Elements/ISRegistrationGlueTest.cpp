// The page elements as the engine module registers them: every class
// registered by its own source on its base, sorted property tables, refused
// values, and messages a class does not list reaching its base.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Base/Heap.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Elements/ISCamera.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiGlobal.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"

// The framework's allocator as this test links it (wrapped at link time, over
// the same heap): the n-th instance allocation of a class level can be made
// to fail.
namespace {
// The count goes up before it is compared, so the first allocation is number 1 and a fail number
// of 0 never matches, which turns the failure off.
int gInstanceAllocs = 0;
int gFailInstanceAlloc = 0;
}  // namespace
// The linker's wrap option sends calls here by the mangled name with a __wrap_ prefix. C linkage
// keeps that name as written, and the parameters must match those the mangled name encodes.
extern "C" void* __wrap__Z18XuiAllocTaggedFuncjPKcS0_l(std::uint32_t size, char const* file, char const* function,
                                                       long line) {
  // The order of the tests matters: the counter moves only for calls made from CreateInstance, so
  // other allocations do not shift which level fails.
  if (function && std::strcmp(function, "CreateInstance") == 0 && ++gInstanceAllocs == gFailInstanceAlloc)
    return nullptr;
  return gf_malloc_d(size, file, function, static_cast<int>(line));
}

namespace {

class RegistrationGlueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The element library is installed before the framework starts, and the book's class table
    // goes in after it.
    Xui::XuiInstallElementLibrary();
    ASSERT_EQ(XuiInit(nullptr), 0);
    ASSERT_EQ(IStage::ISRegisterClassTable(), 0);
  }
  void TearDown() override {
    // Teardown runs backwards: the objects go first and the queue is drained while their classes
    // are still registered, then the class table and the framework follow.
    for (_XUIOBJ* h : mMade) XuiDestroyObject(h);
    Xui::XuiDestroyObjectInQueue();
    IStage::ISUnregisterClassTable();
    XuiUninit();
  }
  // Creates an object that the fixture owns, so tests do not destroy it themselves. A failure is
  // recorded but does not stop the test, and the result is then null.
  _XUIOBJ* Make(char const* cls) {
    _XUIOBJ* h = nullptr;
    EXPECT_EQ(XuiCreateObject(cls, &h), 0) << cls;
    if (h) mMade.push_back(h);
    return h;
  }
  // Sets a property on the first level of h that has it.
  static std::int32_t Set(_XUIOBJ* h, char const* name, XUIElementPropVal const& v) {
    // Starts at the outermost level and steps down to the base levels. The id is looked up on the
    // same level that is then set, since a property belongs to the level whose table lists it.
    for (_XUIOBJ* level = XuiGetOuter(h); level;) {
      std::uint32_t id = 0;
      if (XuiObjectGetPropertyId(level, name, &id) >= 0) return XuiObjectSetProperty(level, id, 0, &v);
      // Stays null when the level has no base, which ends the loop.
      _XUIOBJ* base = nullptr;
      XuiGetBaseObject(level, &base);
      level = base;
    }
    // The 0 returned next would read as success, so the missing property is reported as a failure
    // here.
    ADD_FAILURE() << "no property " << name;
    return 0;
  }
  std::vector<_XUIOBJ*> mMade;
};

// The page-element classes of the book, each on its base.
struct ClassRow {
  char const* name;
  char const* base;
};
// Two tests walk this table, the registration check and the failed allocation check, so a row
// added here is covered by both. A base may itself be a row, as ISMessageBox is for ISRewardPage.
ClassRow const kPageClasses[] = {
    {"ISBaseScene", "XuiScene"},
    {"ISScene", "ISBaseScene"},
    {"ISCamera", "XuiControl"},
    {"ISMediaText", "XuiLabel"},
    {"ISActiveText", "XuiLabel"},
    {"ISTouchAnimation", "XuiButton"},
    {"ISAnimation", "XuiControl"},
    {"ISDragableImage", "XuiDragableItem"},
    {"ISDragableContainer", "XuiDragableContainer"},
    {"ISCircleSlider", "XuiSlider"},
    {"ISSFXControl", "XuiControl"},
    {"ISAutoButton", "XuiButton"},
    {"ISButton", "XuiButton"},
    {"ISDynamicVisualScene", "XuiScene"},
    {"ISAutoNavigateScene", "XuiScene"},
    {"ISRootPopupScene", "XuiScene"},
    {"ISMessageBox", "XuiMessageBox"},
    {"ISActivityMessageBox", "XuiMessageBox"},
    {"ISShakeAndDrag", "XuiMessageBox"},
    {"ISRewardPage", "ISMessageBox"},
    {"ISShakeHint", "ISMessageBox"},
    {"ISRewardScene", "ISScene"},
    {"ISGlossaryManager", "ISScene"},
    {"ISSortedRenderGroup", "XuiRadioGroup"},
    {"ISAccelerometer", "XuiControl"},
    {"ISCollisionData", "XuiElement"},
    {"ISCharacter", "ISTouchAnimation"},
    {"ISSoundSequence", "XuiSoundXAudio"},
};

TEST_F(RegistrationGlueTest, EveryPageElementClassRegistersItselfOnItsBase) {
  for (ClassRow const& c : kPageClasses) {
    SCOPED_TRACE(c.name);
    Xui::XuiBuiltInClass const* row = IStage::ISFindClassRow(c.name);
    // Fatal, because the row is dereferenced in the lines that follow.
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->mBaseName, c.base);
    _XUICLASS* cls = XuiFindClass(c.name);
    ASSERT_NE(cls, nullptr);
    // The handle that the class's own source keeps must be the very class found by name, not
    // merely one with an equal name.
    EXPECT_EQ(cls, *row->mClassHandle);
    EXPECT_EQ(XuiClassDerivesFrom(cls, XuiFindClass(c.base)), 1);
  }
}

TEST_F(RegistrationGlueTest, PropertyTablesAreSortedByNameAndTheSameEachTime) {
  struct Table {
    char const* cls;
    std::vector<std::string> names;
  };
  // The names are listed in the order the table must have, so one comparison checks both content
  // and sorting. They must match the registered spelling letter for letter, CanBeDraged included.
  Table const tables[] = {
      {"ISMediaText", {"CanBeDraged", "Level", "PageID", "Play", "XSpace", "YSpace"}},
      {"ISActiveText", {"CanBeDraged"}},
      {"ISAnimation", {"AnimationName", "Loop"}},
      {"ISAccelerometer", {"State"}},
      {"ISCollisionData", {"GeometryType"}},
      {"ISCharacter", {"Dragable"}},
      {"ISCamera", {"FarZ", "NearZ", "Perspective"}},
  };
  for (Table const& t : tables) {
    SCOPED_TRACE(t.cls);
    auto const getTable = IStage::ISFindClassRow(t.cls)->mGetPropDef;
    ASSERT_NE(getTable, nullptr);
    unsigned long count = 0, again = 0;
    XUIElementPropDef const* rows = getTable(&count);
    // The same address on a second call means that the table is not built anew for each caller, so
    // pointers to its rows stay usable.
    EXPECT_EQ(getTable(&again), rows);
    ASSERT_EQ(count, t.names.size());
    ASSERT_EQ(again, count);
    for (unsigned long i = 0; i < count; ++i) {
      EXPECT_EQ(rows[i].mName, t.names[i]);
      // Each index equals the row's place in the sorted order: for ISCamera, FarZ is 0, NearZ 1
      // and Perspective 2. A new name in the middle therefore shifts the ones after it.
      EXPECT_EQ(rows[i].mIndex, i);
    }
  }
}

TEST_F(RegistrationGlueTest, AValueOfAnotherTypeThanTheRowIsRefused) {
  // One integer and one boolean are enough: the integer is offered to the two drag flags and the
  // boolean to State, so each is of the wrong type for its row.
  XUIElementPropVal number;
  XUIElementPropVal_ConstructFromInt(&number, 1);
  XUIElementPropVal flag;
  XUIElementPropVal_Construct(&flag);
  XUIElementPropVal_SetBool(&flag, 1);
  EXPECT_EQ(Set(Make("ISCharacter"), "Dragable", number), static_cast<std::int32_t>(0x80300008u));
  EXPECT_EQ(Set(Make("ISAccelerometer"), "State", flag), static_cast<std::int32_t>(0x80300008u));
  EXPECT_EQ(Set(Make("ISMediaText"), "CanBeDraged", number), static_cast<std::int32_t>(0x80300008u));
}

TEST_F(RegistrationGlueTest, MessagesAClassDoesNotListReachItsBase) {
  // The accelerometer lists no enable message: its control level takes it.
  _XUIOBJ* a = Make("ISAccelerometer");
  XUIMessage m;
  XUIMessageEnableState state;
  XuiMessageEnableState(&m, &state, XM_SET_ENABLE_STATE, 0);
  XuiSendMessage(a, &m);
  // The control is disabled although the message was sent to the accelerometer, which shows that
  // it was passed down and acted on there.
  EXPECT_EQ(XuiControlIsEnabled(a), 0);
  // Nor does the word-order popup list bounds.
  _XUIOBJ* p = Make("ISShakeAndDrag");
  EXPECT_EQ(XuiElementSetBounds(p, 30, 20), 0);
  // Both start at 0, so 30 and 20 can come only from the bounds stored by the base.
  float w = 0, h = 0;
  EXPECT_EQ(XuiElementGetBounds(p, &w, &h), 0);
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 20);
}

TEST_F(RegistrationGlueTest, TheCamerasRowsWithoutAccessorsAreRefusedAndKeepTheCreatedValues) {
  _XUIOBJ* camera = Make("ISCamera");
  IStage::ISCamera const* instance = IStage::ISCamera::FromHandle(camera);
  ASSERT_NE(instance, nullptr);
  // The created values are read first, so the test compares against whatever the camera starts
  // with and needs no fixed numbers.
  float const nearZ = instance->NearZ, farZ = instance->FarZ;
  XUIElementPropVal depth;
  XUIElementPropVal_Construct(&depth);
  XUIElementPropVal_SetFloat(&depth, 7.5f);
  XUIElementPropVal flag;
  XUIElementPropVal_Construct(&flag);
  XUIElementPropVal_SetBool(&flag, 1);
  // The values have the types the rows ask for, so this is the general failure status 0x80004005
  // and not the 0x80300008 of a wrong type.
  EXPECT_EQ(Set(camera, "FarZ", depth), static_cast<std::int32_t>(0x80004005u));
  EXPECT_EQ(Set(camera, "NearZ", depth), static_cast<std::int32_t>(0x80004005u));
  EXPECT_EQ(Set(camera, "Perspective", flag), static_cast<std::int32_t>(0x80004005u));
  EXPECT_EQ(instance->NearZ, nearZ);
  EXPECT_EQ(instance->FarZ, farZ);
  EXPECT_EQ(instance->Perspective, 0);
  std::uint32_t id = 0;
  ASSERT_GE(XuiObjectGetPropertyId(camera, "FarZ", &id), 0);
  XUIElementPropVal read;
  XUIElementPropVal_Construct(&read);
  // Reading is refused in the same way as writing, although the name itself resolves to an id.
  EXPECT_EQ(XuiObjectGetProperty(camera, id, 0, &read), static_cast<std::int32_t>(0x80004005u));
}

TEST_F(RegistrationGlueTest, TheEffectsLayersSceneAnswersEveryMessageAsItsSceneLevel) {
  // Each ask: what the element answers, compared with a plain scene's answers.
  struct Ask {
    char const* what;
    // Answers of different kinds are all turned into floats, so one vector comparison covers
    // status, handled flag and result together.
    std::function<std::vector<float>(_XUIOBJ*)> ask;
  } const asks[] = {
      {"want focus",
       [](_XUIOBJ* h) {
         XUIMessage m;
         XUIMessageEnableState answer;
         XuiMessageEnableState(&m, &answer, XM_WANT_FOCUS, 0);
         std::int32_t const status = XuiSendMessage(h, &m);
         return std::vector<float>{float(status), float(m.bHandled), float(answer.bEnabled)};
       }},
      {"bounds",
       [](_XUIOBJ* h) {
         XuiElementSetBounds(h, 40, 30);
         float w = 0, ht = 0;
         std::int32_t const status = XuiElementGetBounds(h, &w, &ht);
         return std::vector<float>{float(status), w, ht};
       }},
      {"show state",
       [](_XUIOBJ* h) {
         XUIMessage m;
         std::int32_t shown = 0;
         XuiMessage(&m, XM_SET_SHOW_STATE);
         m.pvData = &shown;
         m.cbData = sizeof(shown);
         std::int32_t const status = XuiSendMessage(h, &m);
         return std::vector<float>{float(status), float(m.bHandled), float(XuiElementIsShown(h))};
       }},
      {"timeline end",
       [](_XUIOBJ* h) {
         XUIMessage m;
         _XUIOBJ* owner = h;
         XuiMessage(&m, XM_TIMELINE_END);
         m.pvData = &owner;
         m.cbData = 4;
         std::int32_t const status = XuiSendMessage(h, &m);
         return std::vector<float>{float(status), float(m.bHandled)};
       }},
  };
  for (Ask const& a : asks) {
    SCOPED_TRACE(a.what);
    // Both objects are new for each ask, because an ask can change its element: the bounds ask
    // resizes it and the show state ask hides it.
    EXPECT_EQ(a.ask(Make("ISDynamicVisualScene")), a.ask(Make("XuiScene")));
  }
}

TEST_F(RegistrationGlueTest, AFailedInstanceAllocationIsOutOfMemoryAndLeavesNothing) {
  // The class's own level is made last, so its allocation is the last one.
  for (ClassRow const& c : kPageClasses) {
    SCOPED_TRACE(c.name);
    // The first creation runs with the failure off, only to learn how many instances this class
    // makes across its levels. It does not go through Make, since the object must be gone before
    // the live nodes are counted.
    gInstanceAllocs = 0;
    gFailInstanceAlloc = 0;
    _XUIOBJ* whole = nullptr;
    ASSERT_EQ(XuiCreateObject(c.name, &whole), 0);
    XuiDestroyObject(whole);
    Xui::XuiDestroyObjectInQueue();
    int const levels = gInstanceAllocs;
    ASSERT_GT(levels, 0);
    // Taken after the trial object is destroyed and the queue drained, so it is the state that the
    // failed creation must return to.
    std::size_t const live = Xui::XuiGetGlobal().mLiveNodes.size();
    gInstanceAllocs = 0;
    // If a class makes three instances, the third allocation fails while two already exist, so
    // creation has to undo those two as well.
    gFailInstanceAlloc = levels;
    _XUIOBJ* h = nullptr;
    EXPECT_EQ(XuiCreateObject(c.name, &h), static_cast<std::int32_t>(0x8007000eu));
    // Switched off at once, before the next class is created or a failed check can leave it set.
    gFailInstanceAlloc = 0;
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(Xui::XuiGetGlobal().mLiveNodes.size(), live);
  }
}

}  // namespace
