#pragma once
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

Morvanta::Zuli::ZuliOpenGLConfig& xuiTestGL();

// Writes a width x height picture file (RGBA texels from `texel`); false when
// it cannot be written.
bool WriteTextureFile(std::string const& path, unsigned width, unsigned height,
                      std::function<std::array<unsigned char, 4>(unsigned x, unsigned y)> const& texel);

// The framework started with the element library; objects made through
// Make are destroyed at the end.
class ElementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Xui::XuiInstallElementLibrary();
    ASSERT_EQ(XuiInit(nullptr), 0);
    XuiBuildInheritingTree();
  }
  void TearDown() override {
    for (_XUIOBJ* h : mRoots) XuiDestroyObject(h);
    Xui::XuiDestroyObjectInQueue();
    XuiUninit();
  }
  _XUIOBJ* Make(char const* cls = "XuiElement", _XUIOBJ* parent = nullptr) {
    _XUIOBJ* h = nullptr;
    EXPECT_EQ(XuiCreateObject(cls, &h), 0);
    if (parent) {
      EXPECT_EQ(XuiElementAddChild(parent, h), 0);
    } else {
      mRoots.push_back(h);
    }
    return h;
  }
  static Xui::XuiElement* E(_XUIOBJ* h) { return Xui::XuiElementFromHandle(h); }
  std::vector<_XUIOBJ*> mRoots;
};
