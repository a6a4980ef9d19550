/*
 * Tests property access on a three-class chain, XuiElement, XuiControl and XuiButton, whose rows
 * come from static tables. The fixture hands the classes to the framework before XuiInit registers
 * them, creates one button, and casts it to obtain the handle of its element level. Tests look up
 * a row's id by name on one level, then use it to read, write or query the member, either through
 * the handle functions or through that level's IXUIPropObj. An id is a position in a sorted table,
 * so it is meaningful only for the level it came from.
 */
#include "Xui/Core/XuiObjectProperties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/tStringID.h"
#include "Xui/Core/IXUIPropObj.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiBuiltInClasses.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectImplBase.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiStatus.h"

namespace {

// Touches neither argument, so messages sent to an object never change a member and the tests see
// only what the accessors do.
std::int32_t IgnoreAll(void*, XUIMessage*) { return 0; }

// The element level, with rows of every kind of member the accessors handle.
struct PropElement : XuiObjectImplBase<PropElement> {
  float mPosition[3] = {0, 0, 0};
  float mOpacity = 1.0f;
  std::int32_t mShow = 1;
  char const* mId = nullptr;  // interned
  // Owned text with the same String type as mId; kXUIPropDefFlagLibraryString on its row is what
  // tells the accessors the two apart.
  std::string mText;
  // Red first and alpha last: the text 80FF0000 reads back with 1.0 at index 0 and about 0.502 at
  // index 3.
  float mColor[4] = {1, 1, 1, 1};
  // Its row can be found by name, yet both reading and writing it are expected to end in
  // XUI_E_FAIL.
  std::int32_t mCustom[2] = {0, 0};

  static std::int32_t DispatchMessage(PropElement* self, XUIMessage* m) { return IgnoreAll(self, m); }
  // The table lives in static storage and the same array is returned on each call, so row pointers
  // stay valid and can be compared. Rows may be written in any order because they are sorted
  // before the first return.
  static XUIElementPropDef const* _GetPropDef(unsigned long* count) {
    static XUIElementPropDef rows[] = {
        XuiPropRow<PropElement>("Position", kXUIPropValTypeVector, Xui::XuiPropOffset(&PropElement::mPosition),
                                XuiDefault_Vector()),
        XuiPropRow<PropElement>("Opacity", kXUIPropValTypeFloat, Xui::XuiPropOffset(&PropElement::mOpacity),
                                XuiDefault_FloatOne()),
        XuiPropRow<PropElement>("Show", kXUIPropValTypeBool, Xui::XuiPropOffset(&PropElement::mShow),
                                XuiDefault_True()),
        XuiPropRow<PropElement>("Id", kXUIPropValTypeString, Xui::XuiPropOffset(&PropElement::mId),
                                XuiDefault_EmptyString()),
        XuiPropRow<PropElement>("Text", kXUIPropValTypeString, Xui::XuiPropOffset(&PropElement::mText),
                                XuiDefault_EmptyString(), kXUIPropDefFlagLibraryString),
        XuiPropRow<PropElement>("TextColor", kXUIPropValTypeColor, Xui::XuiPropOffset(&PropElement::mColor),
                                XuiDefault_ColorWhite()),
        XuiPropRow<PropElement>("Custom", kXUIPropValTypeCustom, Xui::XuiPropOffset(&PropElement::mCustom), nullptr),
    };
    // The static initialiser runs the sort once, on the first call; the comma expression only
    // supplies a value to store. The 7 here and the one in *count must both match the number of
    // rows, or rows stay hidden or the array is overrun.
    static bool const sorted = (Xui::XuiSortPropDefTable(rows, 7), true);
    (void)sorted;
    *count = 7;
    return rows;
  }
};

// A level without rows between button and element. Its name is the one that another registration
// occupies in the last test.
struct PropControl : XuiObjectImplBase<PropControl> {
  static std::int32_t DispatchMessage(PropControl* self, XUIMessage* m) { return IgnoreAll(self, m); }
};

// A level of an embedded property object's class.
struct Inner : IXUIPropObj {
  // Left blank because tests compare only the array's address, which tells them which Inner object
  // answered.
  XUIElementPropDef mRows[2] = {};
  XUIElementPropDef const* GetPropDef(unsigned long* count) override {
    *count = 2;
    return mRows;
  }
  // From here on each call fails, so a successful answer through an embedded Inner must have come
  // from GetPropDef.
  std::int32_t GetPropertyId(char const*, unsigned long*) override { return XUI_E_FAIL; }
  std::int32_t GetPropertyDef(char const*, XUIElementPropDef const**) override { return XUI_E_FAIL; }
  std::int32_t GetPropertyRef(unsigned long, void**) override { return XUI_E_FAIL; }
  std::int32_t GetProperty(unsigned long, unsigned long, XUIElementPropVal*) override { return XUI_E_FAIL; }
  std::int32_t SetProperty(unsigned long, unsigned long, XUIElementPropVal const*) override { return XUI_E_FAIL; }
  std::int32_t GetPropertyCount(unsigned long, unsigned long*) override { return XUI_E_FAIL; }
};

// Answers for the class, with no object at hand. Its static Inner differs from the one a test
// embeds, so the two sources give different row addresses.
XUIElementPropDef const* InnerTable(unsigned long* count) {
  static Inner inner;
  return inner.GetPropDef(count);
}

// The outer level: a type 9 row and a row without accessors.
struct PropButton : XuiObjectImplBase<PropButton> {
  // Not owned. While it is null, asking the object for this row's definition by name or for its
  // count gives XUI_E_NO_PROPERTY_OBJECT.
  IXUIPropObj* mEmbedded = nullptr;
  std::uint32_t mPressKey = 0;
  static std::int32_t DispatchMessage(PropButton* self, XUIMessage* m) { return IgnoreAll(self, m); }
  static XUIElementPropDef const* _GetPropDef(unsigned long* count) {
    static XUIElementPropDef rows[2] = {
        XuiPropRow<PropButton>("Embedded", kXUIPropValTypePropObj, Xui::XuiPropOffset(&PropButton::mEmbedded), nullptr),
        XuiPropRow<PropButton>("PressKey", kXUIPropValTypeUint, Xui::XuiPropOffset(&PropButton::mPressKey),
                               XuiDefault_UnsignedZero()),
    };
    // Rows are edited by index while they still stand in the order written above, and sorted only
    // afterwards. The lambda runs once, on the first call.
    static bool const prepared = [] {
      rows[0].mSubTable = InnerTable;
      // Without accessors the row can still be found by name and counted, but neither read nor
      // written.
      rows[1].mGetter = nullptr;
      rows[1].mSetter = nullptr;
      Xui::XuiSortPropDefTable(rows, 2);
      return true;
    }();
    (void)prepared;
    *count = 2;
    return rows;
  }
};

// Grows over the whole run and is not reset between tests, so a test must compare differences and
// not absolute values.
int gSkinReleases = 0;

// Registered by XuiInit from the built-in table, like the framework's own.
class XuiProperties : public ::testing::Test {
 protected:
  void SetUp() override {
    // Static storage keeps the table alive after SetUp returns: the last test calls XuiInit again
    // and expects these classes back without setting the table anew.
    static Xui::XuiBuiltInClass const kClasses[] = {
        PropElement::BuiltInClass("XuiElement", nullptr),
        PropControl::BuiltInClass("XuiControl", "XuiElement"),
        PropButton::BuiltInClass("XuiButton", "XuiControl"),
    };
    Xui::XuiSetBuiltInClasses(kClasses, 3);
    Xui::XuiSetSkinRelease([] { ++gSkinReleases; });
    ASSERT_EQ(XuiInit(nullptr), 0);
    ASSERT_EQ(XuiBuildInheritingTree(), 0);
    ASSERT_EQ(XuiCreateObject("XuiButton", &mButton), 0);
    // One object has a handle for each level. This one leads to PropElement's rows, while mButton
    // leads to PropButton's.
    mElement = XuiDynamicCast(mButton, PropElement::s_hClass);
    ASSERT_NE(mElement, nullptr);
  }
  // The button is destroyed and the queue drained while its classes are still registered. The skin
  // release hook is cleared only after XuiUninit, which calls it.
  void TearDown() override {
    XuiDestroyObject(mButton);
    Xui::XuiDestroyObjectInQueue();
    XuiUninit();
    Xui::XuiSetBuiltInClasses(nullptr, 0);
    Xui::XuiSetSkinRelease(nullptr);
  }
  // The preset 99 lies beyond both tables, so after a failed lookup later calls refuse the id
  // instead of hitting a row by chance. EXPECT is used because ASSERT cannot stand in a function
  // that returns a value.
  std::uint32_t Id(_XUIOBJ* level, char const* name) {
    std::uint32_t id = 99;
    EXPECT_EQ(XuiObjectGetPropertyId(level, name, &id), 0) << name;
    return id;
  }
  // Fetches the instance behind the handle, so a test can compare the raw member with what the
  // accessors report.
  PropElement* Element() {
    void* instance = nullptr;
    XuiObjectFromHandle(mElement, &instance);
    return static_cast<PropElement*>(instance);
  }

  _XUIOBJ* mButton = nullptr;
  _XUIOBJ* mElement = nullptr;
};

}  // namespace

// Lookup does not climb to the base class: Position is missed on the button handle and found on
// the element handle of the same object.
TEST_F(XuiProperties, RowsBelongToTheLevelOfTheirClass) {
  XUIElementPropDef const* row = nullptr;
  EXPECT_EQ(XuiObjectGetPropertyDef(mButton, "Position", &row), XUI_E_PROPERTY_NOT_FOUND);
  ASSERT_EQ(XuiObjectGetPropertyDef(mElement, "Position", &row), 0);
  EXPECT_STREQ(row->mName, "Position");
  EXPECT_EQ(row->mType, kXUIPropValTypeVector);
  // Sorted by name and numbered by position: Custom, Id, Opacity, Position, ...
  EXPECT_EQ(row->mIndex, 3u);
  // The temporary string has another address than the literal in the table, so a lookup by pointer
  // alone would miss it.
  EXPECT_EQ(Id(mElement, std::string("Position").c_str()), 3u) << "found by text as well as by pointer";
  std::uint32_t count = 0;
  XUIElementPropDef const* table = XuiObjectGetPropDef(mElement, &count);
  ASSERT_EQ(count, 7u);
  EXPECT_STREQ(table[0].mName, "Custom");
  EXPECT_STREQ(table[6].mName, "TextColor");
  EXPECT_EQ(XuiObjectGetPropDef(nullptr, &count), nullptr);
  EXPECT_EQ(count, 7u) << "count untouched without a class";
}

// One value is reused for every type, since each setter replaces both content and type; a single
// Construct and Destruct pair brackets them all.
TEST_F(XuiProperties, ValuesRoundTripThroughTheAccessors) {
  XUIElementPropVal v;
  XUIElementPropVal_Construct(&v);
  XUIElementPropVal_SetXUIVector(&v, 10, 20, 30);
  EXPECT_EQ(XuiObjectSetProperty(mElement, Id(mElement, "Position"), 0, &v), 0);
  EXPECT_EQ(Element()->mPosition[1], 20.0f);
  XUIElementPropVal_SetString(&v, "Title");
  EXPECT_EQ(XuiObjectSetProperty(mElement, Id(mElement, "Id"), 0, &v), 0);
  // Compares addresses, not text: interning returns one stored copy per text, so a match shows
  // that the member does not point into v, which is overwritten next.
  EXPECT_EQ(Element()->mId, (tStringID<char, 1, 512>::AddString("Title"))) << "held interned";
  XUIElementPropVal_SetString(&v, "Once upon a time");
  EXPECT_EQ(XuiObjectSetProperty(mElement, Id(mElement, "Text"), 0, &v), 0);
  EXPECT_EQ(Element()->mText, "Once upon a time");
  // The text puts alpha first: 80 is 128/255, about 0.502, and the FF after it is red.
  XUIElementPropVal_FromString(&v, kXUIPropValTypeColor, "80FF0000");
  EXPECT_EQ(XuiObjectSetProperty(mElement, Id(mElement, "TextColor"), 0, &v), 0);
  XUIElementPropVal_SetBool(&v, 0);
  EXPECT_EQ(XuiObjectSetProperty(mElement, Id(mElement, "Show"), 0, &v), 0);

  XUIElementPropVal out;
  XUIElementPropVal_Construct(&out);
  ASSERT_EQ(XuiObjectGetProperty(mElement, Id(mElement, "Position"), 0, &out), 0);
  EXPECT_EQ(out.mType, kXUIPropValTypeVector);
  EXPECT_EQ(out.mFloats[2], 30.0f);
  ASSERT_EQ(XuiObjectGetProperty(mElement, Id(mElement, "Id"), 0, &out), 0);
  EXPECT_STREQ(out.mString, "Title");
  ASSERT_EQ(XuiObjectGetProperty(mElement, Id(mElement, "Text"), 0, &out), 0);
  EXPECT_STREQ(out.mString, "Once upon a time");
  ASSERT_EQ(XuiObjectGetProperty(mElement, Id(mElement, "TextColor"), 0, &out), 0);
  EXPECT_EQ(out.mType, kXUIPropValTypeColor);
  EXPECT_FLOAT_EQ(out.mFloats[0], 1.0f);
  EXPECT_NEAR(out.mFloats[3], 0.502f, 0.001f);
  ASSERT_EQ(XuiObjectGetProperty(mElement, Id(mElement, "Show"), 0, &out), 0);
  EXPECT_EQ(out.mType, kXUIPropValTypeBool);
  EXPECT_EQ(out.mUint, 0u);
  EXPECT_EQ(XuiObjectGetProperty(mElement, Id(mElement, "Custom"), 0, &out), XUI_E_FAIL);
  // With v now of the Custom type, the expected refusal is XUI_E_FAIL and not a type mismatch.
  XUIElementPropVal_SetCustom(&v, 1, 2);
  EXPECT_EQ(XuiObjectSetProperty(mElement, Id(mElement, "Custom"), 0, &v), XUI_E_FAIL);
  XUIElementPropVal_Destruct(&v);
  XUIElementPropVal_Destruct(&out);
}

TEST_F(XuiProperties, WrongTypeOrMissingRowChangesNothing) {
  XUIElementPropVal v;
  XUIElementPropVal_Construct(&v);
  // An Int offered to a Float row must not be converted. Its 0 differs from the stored 0.25, so a
  // stray write would show.
  XUIElementPropVal_SetInt(&v, 0);
  Element()->mOpacity = 0.25f;
  EXPECT_EQ(XuiObjectSetProperty(mElement, Id(mElement, "Opacity"), 0, &v), XUI_E_PROPERTY_TYPE);
  EXPECT_EQ(Element()->mOpacity, 0.25f);

  // Ids past the table are refused by every accessor, the reference included.
  void* ref = &v;
  std::uint32_t count = 0;
  XUIElementPropDef const* row = nullptr;
  // Seven rows have ids 0 to 6, which makes 7 the first id out of range.
  EXPECT_EQ(XuiObjectSetProperty(mElement, 7, 0, &v), XUI_E_PROPERTY_NOT_FOUND);
  EXPECT_EQ(XuiObjectGetProperty(mElement, 7, 0, &v), XUI_E_PROPERTY_NOT_FOUND);
  EXPECT_EQ(XuiObjectGetPropertyRef(mElement, 7, &ref), XUI_E_PROPERTY_NOT_FOUND);
  // Preset to a known address above, so the failed call is seen to leave its output alone.
  EXPECT_EQ(ref, &v);
  EXPECT_EQ(XuiObjectGetPropertyCount(mElement, 7, &count), XUI_E_PROPERTY_NOT_FOUND);
  EXPECT_EQ(XuiObjectGetPropertyDefById(mElement, 7, &row), XUI_E_PROPERTY_NOT_FOUND);
  // Names are case-sensitive; the row is called Opacity.
  EXPECT_EQ(XuiObjectGetPropertyId(mElement, "opacity", &count), XUI_E_PROPERTY_NOT_FOUND);
  EXPECT_EQ(XuiObjectGetPropertyId(nullptr, "Opacity", &count), XUI_E_INVALID_HANDLE);
  EXPECT_EQ(XuiObjectSetProperty(nullptr, 0, 0, &v), XUI_E_INVALID_HANDLE);
  // The low 32 bits of this id are 0, so an id cut to 32 bits would hit the first row. The range
  // check must use the full width.
  EXPECT_EQ(Xui::XuiPropObjFromHandle(mElement)->SetProperty(1ul << 40, 0, &v), XUI_E_PROPERTY_NOT_FOUND);
}

TEST_F(XuiProperties, NullInternedStringReadsAsNull) {
  XUIElementPropVal out;
  XUIElementPropVal_Construct(&out);
  ASSERT_EQ(XuiObjectGetProperty(mElement, Id(mElement, "Id"), 0, &out), 0);
  EXPECT_STREQ(out.mString, "null");
  XUIElementPropVal_Destruct(&out);
}

TEST_F(XuiProperties, PropertyObjectRowsAndRowsWithoutAccessors) {
  std::uint32_t const embedded = Id(mButton, "Embedded");
  std::uint32_t const pressKey = Id(mButton, "PressKey");
  XUIElementPropVal v;
  XUIElementPropVal_Construct(&v);
  // Uint is PressKey's own type, so its write fails only for want of a setter. For the Embedded
  // row the same value is a type mismatch.
  XUIElementPropVal_SetUint(&v, 5);
  EXPECT_EQ(XuiObjectGetProperty(mButton, embedded, 0, &v), XUI_E_FAIL);
  EXPECT_EQ(XuiObjectSetProperty(mButton, embedded, 0, &v), XUI_E_PROPERTY_TYPE);
  EXPECT_EQ(XuiObjectSetProperty(mButton, pressKey, 0, &v), XUI_E_FAIL) << "no setter";
  EXPECT_EQ(XuiObjectGetProperty(mButton, pressKey, 0, &v), XUI_E_FAIL) << "no getter";

  unsigned long innerCount = 0;
  XUIElementPropDef const* innerRows = InnerTable(&innerCount);
  XUIElementPropDef const* answer = nullptr;
  std::uint32_t count = 0;
  // mEmbedded is still null, so these two calls fail, while the class query and the lookup by id
  // below are answered by InnerTable.
  EXPECT_EQ(XuiObjectGetPropertyDef(mButton, "Embedded", &answer), XUI_E_NO_PROPERTY_OBJECT);
  EXPECT_EQ(XuiObjectGetPropertyCount(mButton, embedded, &count), XUI_E_NO_PROPERTY_OBJECT);
  EXPECT_EQ(XuiClassGetPropertyDef(PropButton::s_hClass, "Embedded", &answer), 0);
  EXPECT_EQ(answer, innerRows) << "the class answers through the sub-table function";
  EXPECT_EQ(XuiObjectGetPropertyDefById(mButton, embedded, &answer), 0);
  EXPECT_EQ(answer, innerRows);

  // A different object from the static one in InnerTable, so its row address proves that the
  // answer now comes from the button's own member.
  Inner inner;
  void* instance = nullptr;
  XuiObjectFromHandle(mButton, &instance);
  static_cast<PropButton*>(instance)->mEmbedded = &inner;
  ASSERT_EQ(XuiObjectGetPropertyDef(mButton, "Embedded", &answer), 0);
  EXPECT_EQ(answer, inner.mRows);
  // A property object row counts the rows of the embedded table, 2 here, whereas an ordinary row
  // counts as 1.
  ASSERT_EQ(XuiObjectGetPropertyCount(mButton, embedded, &count), 0);
  EXPECT_EQ(count, 2u);
  ASSERT_EQ(XuiObjectGetPropertyCount(mButton, pressKey, &count), 0);
  EXPECT_EQ(count, 1u);
  XUIElementPropVal_Destruct(&v);
}

TEST_F(XuiProperties, EachLevelHasItsPropertyObject) {
  IXUIPropObj* object = Xui::XuiPropObjFromHandle(mElement);
  ASSERT_NE(object, nullptr);
  unsigned long count = 0;
  EXPECT_EQ(object->GetPropDef(&count), XuiObjectGetPropDef(mElement, nullptr));
  EXPECT_EQ(count, 7u);
  unsigned long id = 0;
  ASSERT_EQ(object->GetPropertyId("Opacity", &id), 0);
  void* ref = nullptr;
  ASSERT_EQ(object->GetPropertyRef(id, &ref), 0);
  // The reference is the member's own address, so a write through it would skip the accessors'
  // type check.
  EXPECT_EQ(ref, &Element()->mOpacity);

  XUIElementPropVal v;
  XUIElementPropVal_Construct(&v);
  XUIElementPropVal_SetFloat(&v, 0.5f);
  EXPECT_EQ(object->SetProperty(id, 0, &v), 0);
  EXPECT_EQ(Element()->mOpacity, 0.5f);
  // Overwritten first, so that the 0.5 below can only come from the getter.
  XUIElementPropVal_SetFloat(&v, 0.0f);
  EXPECT_EQ(object->GetProperty(id, 0, &v), 0);
  EXPECT_EQ(v.mFloats[0], 0.5f);
  XUIElementPropDef const* row = nullptr;
  EXPECT_EQ(object->GetPropertyDef("Opacity", &row), 0);
  EXPECT_EQ(row->mDefault, XuiDefault_FloatOne());
  EXPECT_EQ(object->GetPropertyCount(id, &count), 0);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(Xui::XuiPropObjFromHandle(mButton)->GetPropertyId("Opacity", &id), XUI_E_PROPERTY_NOT_FOUND);
}

TEST_F(XuiProperties, BuiltInClassesComeAndGoWithTheFramework) {
  EXPECT_EQ(PropButton::s_hClass, XuiFindClass("XuiButton"));
  EXPECT_TRUE(XuiIsInstanceOf(mButton, PropControl::s_hClass));
  // The object has to go before the framework shuts down, and the null keeps TearDown from
  // destroying the same handle twice.
  XuiDestroyObject(mButton);
  Xui::XuiDestroyObjectInQueue();
  mButton = nullptr;

  int const releases = gSkinReleases;
  XuiUninit();
  EXPECT_EQ(gSkinReleases, releases + 1);
  EXPECT_EQ(PropButton::s_hClass, nullptr);
  EXPECT_EQ(PropElement::s_hClass, nullptr);
  EXPECT_EQ(XuiFindClass("XuiElement"), nullptr);

  // A class already taken by another registration is skipped.
  XUIClass other = {0, "XuiControl", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0, 0};
  _XUICLASS* taken = nullptr;
  ASSERT_EQ(XuiRegisterClass(&other, &taken), 0);
  // The name XuiControl is occupied before the built-in table is processed. TearDown's XuiUninit
  // closes this second start.
  XuiInit(nullptr);
  EXPECT_EQ(PropControl::s_hClass, nullptr);
  // One skipped entry does not stop those after it, even though PropButton names the skipped class
  // as its base.
  EXPECT_NE(PropButton::s_hClass, nullptr);
  _XUIOBJ* object = nullptr;
  EXPECT_EQ(XuiCreateObject("XuiElement", &object), 0);
  XuiDestroyObject(object);
  Xui::XuiDestroyObjectInQueue();
}
