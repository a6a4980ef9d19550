/*
 * Checks the tables of standard property rows and canonical names, and the shared default values
 * the rows point to. A look-up takes text and yields a pointer into a table, so addresses are
 * compared as well as contents. The last test also follows the shared empty string through
 * XuiUninit and its refill.
 */
#include "Xui/Core/XuiNameTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiFramework.h"

TEST(XuiNameTables, StandardRowsHaveTheirTypesAndDefaults) {
  XUIElementPropDef const* opacity = Xui::XuiFindPropDefName("Opacity");
  ASSERT_NE(opacity, nullptr);
  EXPECT_EQ(opacity->mType, kXUIPropValTypeFloat);
  // Compares addresses: the row refers to the shared default itself, not to an equal value.
  EXPECT_EQ(opacity->mDefault, XuiDefault_FloatOne());
  EXPECT_EQ(opacity->mDefault->mFloats[0], 1.0f);
  // Matching is case-sensitive.
  EXPECT_EQ(Xui::XuiFindPropDefName("opacity"), nullptr);
  EXPECT_EQ(Xui::XuiFindPropDefName(nullptr), nullptr);

  // Here mIndex is the position in the table, not the row's own mIndex field, which is checked to
  // be 0.
  struct Expected {
    std::uint32_t mIndex;
    char const* mName;
    std::uint32_t mType;
    XUIElementPropVal const* mDefault;
  };
  Expected const rows[] = {
      {0, "Undefine", kXUIPropValTypeUint, XuiDefault_UnsignedZero()},
      {1, "Id", kXUIPropValTypeString, XuiDefault_EmptyString()},
      {5, "Scale", kXUIPropValTypeVector, XuiDefault_ScaleVector()},
      {6, "Rotation", kXUIPropValTypeQuaternion, XuiDefault_Quaternion()},
      {26, "Show", kXUIPropValTypeBool, XuiDefault_True()},
      {44, "TextColor", kXUIPropValTypeColor, XuiDefault_ColorWhite()},
      {57, "LineSpacingAdjust", kXUIPropValTypeInt, XuiDefault_IntegerZero()},
      {83, "Step", kXUIPropValTypeInt, XuiDefault_IntegerOne()},
      {90, "Dragable", kXUIPropValTypeBool, XuiDefault_True()},
  };
  for (Expected const& e : rows) {
    XUIElementPropDef const& row = XUI_ELEM_PROP_DEF_TABLE[e.mIndex];
    EXPECT_STREQ(row.mName, e.mName);
    // The row uses the very pointer held by the name table, so both tables have to keep the same
    // order.
    EXPECT_EQ(row.mName, XUI_ELEM_PROP_NAME_TABLE[e.mIndex]);
    EXPECT_EQ(row.mType, e.mType) << e.mName;
    EXPECT_EQ(row.mDefault, e.mDefault) << e.mName;
    // The OR is 0 only if all three fields are 0.
    EXPECT_EQ(row.mFlags | row.mIndex | row.mValueOffset, 0u) << e.mName;
    EXPECT_EQ(Xui::XuiFindPropDefName(e.mName), &row);
  }
  // The samples above cover nine rows; this loop goes through the whole table for a missing
  // default or one of another type than its row.
  for (XUIElementPropDef const& row : XUI_ELEM_PROP_DEF_TABLE) {
    ASSERT_NE(row.mDefault, nullptr) << row.mName;
    EXPECT_EQ(row.mDefault->mType, row.mType) << row.mName;
  }
}

TEST(XuiNameTables, CanonicalNames) {
  // The text sits at its own address, so the canonical pointer cannot simply be the argument
  // handed back.
  std::string name = "Visual";
  char const* canonical = nullptr;
  EXPECT_EQ(Xui::XuiFindPropName(name.c_str(), &canonical), 1);
  EXPECT_EQ(canonical, XUI_ELEM_PROP_NAME_TABLE[11]);
  // A known name followed by more letters does not match, and the out pointer may be null.
  EXPECT_EQ(Xui::XuiFindPropName("Visuals", nullptr), 0);
  EXPECT_EQ(Xui::XuiFindClassName("XuiCamera", &canonical), 1);
  EXPECT_EQ(canonical, XUI_CLASS_NAME_TABLE[kXuiClassNameCount - 1]);
  EXPECT_EQ(Xui::XuiFindClassName("XuiSoundXACT", nullptr), 1) << "known to the vocabulary, never registered";
  EXPECT_EQ(Xui::XuiFindClassName("ISScene", nullptr), 0);
  EXPECT_STREQ(XUI_CLASS_NAME_TABLE[0], "XuiElement");
}

TEST(XuiDefaultValues, SharedValues) {
  XUIElementPropVal const* quaternion = XuiDefault_Quaternion();
  // The 1 sits in the last slot, so the no-rotation value is 0, 0, 0, 1 and not 1, 0, 0, 0.
  EXPECT_EQ(quaternion->mFloats[3], 1.0f);
  EXPECT_EQ(quaternion->mFloats[0], 0.0f);
  XUIElementPropVal const* white = XuiDefault_ColorWhite();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(white->mFloats[i], 1.0f);
  EXPECT_EQ(XuiDefault_UnsignedTwo()->mUint, 2u);
  EXPECT_EQ(XuiDefault_False()->mType, kXUIPropValTypeBool);
  EXPECT_EQ(XuiDefault_False()->mUint, 0u);

  // The framework's stop empties the shared string; the next use refills it.
  XUIElementPropVal const* empty = XuiDefault_EmptyString();
  ASSERT_EQ(empty->mType, kXUIPropValTypeString);
  XuiUninit();
  EXPECT_EQ(empty->mType, kXUIPropValTypeEmpty);
  // The address survives both the stop and the refill, so pointers held by the rows stay good. The
  // call has to come before the string is read, because it restores the content.
  EXPECT_EQ(XuiDefault_EmptyString(), empty);
  EXPECT_STREQ(empty->mString, "");
}
