/*
 * Exercises the class registry: registering a record, finding a class by name, asking for its base
 * and property rows, and numbering the tree of classes. The tests run on XuiFixture, whose
 * mElement, mControl and mButton handles form the base chain they check against. A test that adds
 * a class of its own unregisters it by name before it ends.
 */
#include "Xui/Core/XuiClassRegistry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Xui/Core/XUIElementPropDef.h"
#include "XuiTestClasses.h"

using xuitest::Register;
using xuitest::XuiFixture;

TEST_F(XuiFixture, RegistrationCopiesTheRecordAndRenumbersTheRows) {
  XUIElementPropDef rows[2] = {};
  rows[0].mName = "Alpha";
  rows[0].mIndex = 7;
  rows[1].mName = "Beta";
  rows[1].mIndex = 9;
  XUIClass record = {11, "XuiRowsTest", "XuiControl", 22, xuitest::Proc, xuitest::Create, xuitest::Destroy, rows, 2, 0};
  _XUICLASS* handle = nullptr;
  ASSERT_EQ(XuiRegisterClass(&record, &handle), 0);
  // The caller's row changes after registration, so the check for Alpha below passes only if the
  // registry holds its own copy of the rows.
  rows[0].mName = "Changed";

  XUIClass copy;
  ASSERT_EQ(XuiGetClass(handle, &copy), 0);
  EXPECT_EQ(copy.mLeadingWord, 11u);
  EXPECT_EQ(copy.mFourthWord, 22u);
  EXPECT_STREQ(copy.mClassName, "XuiRowsTest");
  _XUICLASS* base = nullptr;
  ASSERT_EQ(XuiGetBaseClass(handle, &base), 0);
  EXPECT_EQ(base, mControl);

  XUIElementPropDef const* copied = nullptr;
  std::uint32_t count = 0;
  ASSERT_EQ(XuiClassGetPropDef(handle, &copied, &count), 0);
  ASSERT_EQ(count, 2u);
  EXPECT_NE(copied, rows);
  EXPECT_STREQ(copied[0].mName, "Alpha");
  // The rows went in with indices 7 and 9; the registry's copy is numbered by position, 0 and 1.
  EXPECT_EQ(copied[0].mIndex, 0u);
  EXPECT_EQ(copied[1].mIndex, 1u);
  EXPECT_EQ(XuiUnregisterClass("XuiRowsTest"), 0);
}

TEST_F(XuiFixture, RegistrationFailures) {
  EXPECT_EQ(XuiRegisterClass(nullptr, nullptr), XUI_E_POINTER);
  _XUICLASS* second = nullptr;
  // The name alone collides here: the base given differs from the registered one, yet the call is
  // refused and the out handle stays null.
  EXPECT_EQ(Register("XuiButton", "XuiElement", &second), XUI_E_CLASS_ALREADY_REGISTERED);
  EXPECT_EQ(second, nullptr);
  _XUICLASS* base = nullptr;
  XuiGetBaseClass(mButton, &base);
  EXPECT_EQ(base, mControl) << "the first registration is kept";
  EXPECT_EQ(XuiUnregisterClass("XuiNotThere"), XUI_E_CLASS_NOT_REGISTERED);
}

TEST_F(XuiFixture, LookupByAnyPointerToTheSameText) {
  // This string holds the text at another address than the literals do, so a match has to come
  // from the characters, not from the pointer.
  std::string copy = "XuiButton";
  EXPECT_EQ(XuiFindClass(copy.c_str()), mButton);
  EXPECT_EQ(XuiFindClass("XuiNothing"), nullptr);
  EXPECT_EQ(XuiFindClass(nullptr), nullptr);
  // Found by text also after being unregistered and registered again.
  ASSERT_EQ(Register("XuiTemp", "XuiButton"), 0);
  ASSERT_EQ(XuiUnregisterClass("XuiTemp"), 0);
  EXPECT_EQ(XuiFindClass(std::string("XuiTemp").c_str()), nullptr);
  _XUICLASS* again = nullptr;
  ASSERT_EQ(Register("XuiTemp", "XuiButton", &again), 0);
  EXPECT_EQ(XuiFindClass(std::string("XuiTemp").c_str()), again);
  // One buffer holding one name, then another, then a name unregistered
  // meanwhile: each look-up goes by the text the buffer holds now.
  char buffer[16] = "XuiTemp";
  EXPECT_EQ(XuiFindClass(buffer), again);
  // The address stays the same while the text changes, so a result remembered by pointer alone
  // would give the wrong class here.
  std::snprintf(buffer, sizeof buffer, "XuiButton");
  EXPECT_EQ(XuiFindClass(buffer), mButton);
  std::snprintf(buffer, sizeof buffer, "XuiTemp");
  EXPECT_EQ(XuiFindClass(buffer), again);
  EXPECT_EQ(XuiUnregisterClass("XuiTemp"), 0);
  EXPECT_EQ(XuiFindClass(buffer), nullptr);
}

TEST_F(XuiFixture, DerivationFollowsTheBaseChain) {
  EXPECT_EQ(XuiClassDerivesFrom(mButton, mControl), 1);
  EXPECT_EQ(XuiClassDerivesFrom(mButton, mElement), 1);
  // Derivation is strict: a class does not derive from itself.
  EXPECT_EQ(XuiClassDerivesFrom(mButton, mButton), 0);
  EXPECT_EQ(XuiClassDerivesFrom(mControl, mButton), 0);
  EXPECT_EQ(XuiClassDerivesFrom(mElement, mElement), 0);
}

TEST_F(XuiFixture, InheritingTreeNeedsXuiElement) {
  // The derived classes go first and the root last.
  XuiUnregisterClass("XuiCanvas");
  XuiUnregisterClass("XuiScene");
  XuiUnregisterClass("XuiButton");
  XuiUnregisterClass("XuiControl");
  XuiUnregisterClass("XuiElement");
  EXPECT_EQ(XuiBuildInheritingTree(), XUI_E_CLASS_NOT_REGISTERED);
}

TEST_F(XuiFixture, UnregisteredClassLeavesTheTreeWalkable) {
  // Renumbering after a derived class is gone must not visit it.
  ASSERT_EQ(Register("XuiTemp", "XuiButton"), 0);
  ASSERT_EQ(XuiUnregisterClass("XuiTemp"), 0);
  ASSERT_EQ(XuiUnregisterClass("XuiControl"), 0);
  EXPECT_EQ(XuiBuildInheritingTree(), 0);
  // Starts non-null, so the null seen below must have been written by the call. XuiButton stays
  // registered although its base is gone.
  _XUICLASS* base = mElement;
  XuiGetBaseClass(mButton, &base);
  EXPECT_EQ(base, nullptr);
}
