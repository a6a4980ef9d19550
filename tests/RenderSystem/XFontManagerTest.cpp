/*
 * Loads fonts into the font manager and checks what its slots, textures and reference counts hold
 * afterwards. The built-in default font, prebuilt metrics with a glyph image and rendered TrueType
 * faces share the same 32 slots. A font is shared by name or rendering key, so loads and unloads
 * must balance: the slot is freed with the last reference. Fonts requested ahead load over later
 * frames, and the manager's hold on them counts beside the references of callers.
 */
#include "RenderSystem/XFontManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Base/sys.h"
#include "FontTestSupport.h"
#include "RenderSystem/DefaultFontData.h"
#include "RenderSystem/GLTexture.h"

using namespace fonttest;

namespace {

TEST_F(FontTest, DefaultFontLoadsFromMemoryAsTheDefault) {
  ASSERT_EQ(kDefaultFontMetricsSize, 2311u);
  XFont* font = fm().loadFont(DefaultFontInitParam(), true);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(fm().getDefaultFont(), font);
  EXPECT_EQ(fm().findFont("[DefaultFont]"), font);
  EXPECT_EQ(font->getFontHeight(), 19);
  const XFontManager::FontInfo* info = fm().getFontInfo(font->mSlot);
  EXPECT_EQ(info->atlasWidth, 256);
  EXPECT_EQ(info->atlasHeight, 128);
  EXPECT_EQ(info->size, 20);
  EXPECT_EQ(info->xSpace, 1);
  GLTexture* texture = fm().getFontTexture(font->mSlot);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 256u);
  EXPECT_EQ(texture->Height(), 128u);
  for (char c = 'A'; c <= 'Z'; ++c) EXPECT_TRUE(fm().doesCharExistInFont(font->mSlot, c)) << c;
  EXPECT_FALSE(fm().doesCharExistInFont(font->mSlot, '\x90'));
}

// Loading a name twice returns the same XFont and takes a second reference on its texture, not a
// second slot. Two loads therefore need two unloads: the first leaves the count at 1, the second
// frees the slot and removes the texture from the texture manager too. Null returns 0.
TEST_F(FontTest, SameNameSharesTheFontByTextureReference) {
  XFont* first = loadBlockFont();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(loadBlockFont(), first);
  EXPECT_EQ(fm().getFontCount(), 1u);
  EXPECT_EQ(fm().getFontTexture(first->mSlot)->RefCount(), 2);
  EXPECT_EQ(fm().unloadFont(first), 1);
  EXPECT_EQ(fm().getFontCount(), 1u);
  EXPECT_EQ(fm().unloadFont(first), 1);
  EXPECT_EQ(fm().getFontCount(), 0u);
  EXPECT_EQ(fm().findFont("block"), nullptr);
  EXPECT_EQ(gxGetTextureManager().FindTextureByName("block"), nullptr);
  EXPECT_EQ(fm().unloadFont(nullptr), 0);
}

TEST_F(FontTest, UnloadingTheDefaultFontClearsIt) {
  XFont* font = fm().loadFont(DefaultFontInitParam(), true);
  ASSERT_NE(font, nullptr);
  fm().unloadFont(font);
  ErrorTraceCapture errors;
  EXPECT_EQ(fm().getDefaultFont(), nullptr);
  EXPECT_EQ(errors.count("mDefaultFont < 32"), 1);
  ASSERT_NE(fm().loadFont(DefaultFontInitParam(), true), nullptr);
  fm().unloadAll();
  EXPECT_EQ(fm().getDefaultFont(), nullptr);
  EXPECT_EQ(fm().getFontCount(), 0u);
}

// A refused font must not use up a slot: after five refusals the count is still 1 and slot 1 is
// empty, and the load from files then lands there.
TEST_F(FontTest, BadPrebuiltFontsFailAndLeaveTheSlotsAlone) {
  ASSERT_NE(loadBlockFont("kept"), nullptr);
  const std::string shortMetrics = blockMetrics.substr(0, XFontManager::kMetricsSize - 1);
  const std::string empty;
  EXPECT_EQ(loadBlockFont("short", &shortMetrics), nullptr);
  EXPECT_EQ(loadBlockFont("empty", &empty), nullptr);
  // Metrics without a glyph image.
  EXPECT_EQ(fm().loadFont(FontInitParam{"bare", nullptr, nullptr, blockMetrics.data(),
                                        static_cast<unsigned>(blockMetrics.size()), nullptr, 0},
                          false),
            nullptr);
  // A glyph image that is not one.
  const std::string junk(100, 'x');
  EXPECT_EQ(fm().loadFont(FontInitParam{"junk", nullptr, nullptr, blockMetrics.data(),
                                        static_cast<unsigned>(blockMetrics.size()), junk.data(), 100},
                          false),
            nullptr);
  std::strcpy(XFontManager::sPath, dir.path().c_str());
  {
    ErrorTraceCapture errors;
    EXPECT_EQ(fm().loadFont(FontInitParam{"file", "missing.fnt", "block.udi", nullptr, 0, nullptr, 0}, false), nullptr);
    EXPECT_EQ(errors.count("ERROR : could not open file " + dir.path() + "/missing.fnt."), 1);
  }
  EXPECT_EQ(fm().getFontCount(), 1u);
  EXPECT_EQ(fm().getFontInfo(1), nullptr);

  // The same font from files.
  dir.write("block.fnt", blockMetrics);
  XFont* fromFiles = fm().loadFont(FontInitParam{"file", "block.fnt", "block.udi", nullptr, 0, nullptr, 0}, false);
  ASSERT_NE(fromFiles, nullptr);
  EXPECT_EQ(fromFiles->mSlot, 1u);
  EXPECT_EQ(fm().getStringWidth(1, "ab"), 14);
}

// A space whose metrics give no advance still has to move the pen. It takes the advance of 'n', or
// the font size when there is no 'n' either.
TEST_F(FontTest, SpaceWithoutAdvanceFallsBackToNThenToSize) {
  const std::string withN = BlockFont::metrics(0, true);
  const std::string withoutN = BlockFont::metrics(0, false);
  XFont* a = loadBlockFont("n", &withN);
  XFont* b = loadBlockFont("size", &withoutN);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(fm().getStringWidth(a->mSlot, " "), static_cast<int>(BlockFont::kAdvance));
  EXPECT_EQ(fm().getStringWidth(b->mSlot, " "), static_cast<int>(BlockFont::kSize));
}

// Prebuilt and rendered fonts compete for the same slots, so both kinds of load fail here. The
// names must differ, since an equal name would share a slot instead of filling one.
TEST_F(FontTest, ThirtyThirdFontIsRefused) {
  for (int i = 0; i < 32; ++i) ASSERT_NE(loadBlockFont(("font" + std::to_string(i)).c_str()), nullptr) << i;
  EXPECT_EQ(loadBlockFont("one too many"), nullptr);
  EXPECT_EQ(loadDejaVu(10), nullptr);
  EXPECT_EQ(fm().getFontCount(), 32u);
}

TEST_F(FontTest, RenderedFontIsSharedByItsKey) {
  XFont* font = loadDejaVu(14, false, true);
  ASSERT_NE(font, nullptr);
  GLTexture* texture = fm().getFontTexture(font->mSlot);
  // The sharing key holds the file name, size, style and both spacings, and is also the texture's
  // name.
  EXPECT_EQ(texture->m_sName, "DejaVuSans.ttf Size14_bolden_Anti_X0_Y0");
  // The key says X0, yet the first bold rendering reports an xSpace of 1. The sharing load below
  // sets it to the 0 it asked for.
  EXPECT_EQ(fm().getFontInfo(font->mSlot)->xSpace, 1);
  // The same rendering: one more reference, spacing as asked this time.
  EXPECT_EQ(loadDejaVu(14, false, true), font);
  EXPECT_EQ(texture->RefCount(), 2);
  EXPECT_EQ(fm().getFontInfo(font->mSlot)->xSpace, 0);
  // Another y spacing is another font.
  XFont* spaced = loadDejaVu(14, false, true, true, 2);
  ASSERT_NE(spaced, nullptr);
  EXPECT_NE(spaced, font);
  EXPECT_EQ(fm().getFontlineSpaceAdjust(spaced->mSlot), 2);
  EXPECT_EQ(fm().unloadFont(font), 1);
  EXPECT_EQ(fm().getFontCount(), 2u);
  EXPECT_EQ(fm().unloadFont(font), 1);
  EXPECT_EQ(fm().getFontCount(), 1u);
}

TEST_F(FontTest, RenderedAtlasHoldsEveryGlyphWithoutOverlap) {
  for (bool antialias : {true, false}) {
    XFont* font = loadDejaVu(11, false, false, antialias);
    ASSERT_NE(font, nullptr);
    const XFontManager::FontInfo& info = *fm().getFontInfo(font->mSlot);
    EXPECT_LE(info.atlasHeight, info.atlasWidth);
    EXPECT_TRUE(info.atlasHeight == info.atlasWidth || info.atlasHeight * 2 == info.atlasWidth);
    // The descender is negative, so subtracting it adds to the height: 11 and -3 would give 14.
    EXPECT_EQ(info.lineHeight, info.ascender - info.descender);
    EXPECT_LT(info.descender, 0);
    // Holds the pixels claimed so far. insert reports false for a pair already present, so the
    // first pixel shared by two glyph cells fails with the glyph's code.
    std::set<std::pair<int, int>> used;
    for (unsigned c = XFontManager::kFirstRenderedChar; c <= XFontManager::kLastRenderedChar; ++c) {
      const XFontManager::Glyph& g = info.glyphs[c];
      ASSERT_TRUE(g.present) << c;
      ASSERT_LE(g.x + g.width, info.atlasWidth) << c;
      ASSERT_LE(g.y + g.height, info.atlasHeight) << c;
      for (int y = g.y; y < g.y + g.height; ++y)
        for (int x = g.x; x < g.x + g.width; ++x)
          ASSERT_TRUE(used.insert({x, y}).second) << "cells overlap at glyph " << c;
    }
    EXPECT_FALSE(info.glyphs[30].present);
    // Space: its advance plus one.
    EXPECT_EQ(fm().getStringWidth(font->mSlot, " "), info.glyphs[' '].advance);
    // The straight quotes are drawn curly: an opening and a closing
    // double quote are mirror images of the same size.
    EXPECT_EQ(info.glyphs['"'].width, info.glyphs[31].width);
    // Equal widths would also hold for one shared cell; the different x shows that there are two.
    EXPECT_NE(info.glyphs['"'].x, info.glyphs[31].x);
    fm().unloadFont(font);
  }
}

TEST_F(FontTest, RenderedFontFailuresReturnNull) {
  std::strcpy(XFontManager::sPath, kDejaVuFolder);
  {
    ErrorTraceCapture errors;
    EXPECT_EQ(fm().loadFont("NoSuchFont.ttf", 12, 0, 0, false, false, true, false), nullptr);
    EXPECT_EQ(errors.count(std::string(" can't find your font file: ") + kDejaVuFolder + "/NoSuchFont.ttf"), 1);
  }
  FontParam noName{nullptr, 12, 0, 0, false, false, true};
  FontParam noSize{kDejaVuSans, 0, 0, 0, false, false, true};
  EXPECT_EQ(fm().loadFont(noName, false), nullptr);
  EXPECT_EQ(fm().loadFont(noSize, false), nullptr);
  // Beyond a byte of size, and glyphs that no atlas holds.
  EXPECT_EQ(loadDejaVu(256), nullptr);
  EXPECT_EQ(loadDejaVu(120), nullptr);
  const std::string longName(300, 'a');
  EXPECT_EQ(fm().loadFont(longName.c_str(), 12, 0, 0, false, false, true, false), nullptr);
  EXPECT_EQ(fm().getFontCount(), 0u);
  // A failed load leaves nothing behind for the next one.
  EXPECT_NE(loadDejaVu(12), nullptr);
}

// Fonts asked for ahead load one a frame from the frame after the request,
// and stay held until a new list leaves them out: the scene that opens
// later finds them loaded.
TEST_F(FontTest, FontsAheadLoadOneAFrameAndStayHeldUntilANewListDropsThem) {
  std::strcpy(XFontManager::sPath, kDejaVuFolder);
  // The file name sits in the AheadFont, so the FontParam inside it leaves its own name null.
  const XFontManager::AheadFont twelve{kDejaVuSans, {nullptr, 12, 0, 0, false, false, true}};
  const XFontManager::AheadFont bold14{kDejaVuSans, {nullptr, 14, 0, 0, false, true, true}};
  const XFontManager::AheadFont missing{"NoSuchFont.ttf", {nullptr, 12, 0, 0, false, false, true}};
  // Four entries with one repeat leave three in the queue. At one a frame, the first loading frame
  // brings in the 12, and the loop below has a frame to spare for the other two.
  fm().loadAhead({twelve, twelve, missing, bold14});
  EXPECT_EQ(fm().loadAheadPending(), 3u);  // the second twelve is the first
  fm().loadAheadStep();
  EXPECT_EQ(fm().getFontCount(), 0u);  // the frame that asked loads nothing
  sys::addFrameCount();
  fm().loadAheadStep();
  EXPECT_EQ(fm().getFontCount(), 1u);
  for (int frame = 0; frame < 3; ++frame) {
    sys::addFrameCount();
    fm().loadAheadStep();
  }
  EXPECT_EQ(fm().loadAheadPending(), 0u);
  EXPECT_EQ(fm().heldAhead(), 2u);  // the missing font is left to its scene
  EXPECT_EQ(fm().getFontCount(), 2u);

  // A scene's load and release of a held font leave it loaded.
  XFont* scene = loadDejaVu(12);
  ASSERT_NE(scene, nullptr);
  // Drops the scene's reference; the manager's own hold keeps the count at 2.
  fm().unloadFont(scene);
  EXPECT_EQ(fm().getFontCount(), 2u);

  // The next list keeps the bold 14 held, lets the 12 go, and queues only
  // what is not held.
  const XFontManager::AheadFont sixteen{kDejaVuSans, {nullptr, 16, 0, 0, false, false, true}};
  // The 12 has no reference besides its hold, so it is unloaded at once, while the 16 waits for
  // its turn.
  fm().loadAhead({bold14, sixteen});
  EXPECT_EQ(fm().loadAheadPending(), 1u);
  EXPECT_EQ(fm().heldAhead(), 1u);
  EXPECT_EQ(fm().getFontCount(), 1u);
  // This loadDejaVu call takes a reference that the test does not give back, which is why the font
  // outlives the empty list below.
  EXPECT_EQ(fm().findFont("DejaVuSans.ttf Size14_bolden_Anti_X0_Y0"), loadDejaVu(14, false, true));
  fm().loadAhead({});
  EXPECT_EQ(fm().heldAhead(), 0u);
  EXPECT_EQ(fm().getFontCount(), 1u);  // the one this test still holds
}

}  // namespace
