/*
 * Loads bitmap fonts into numbered slots, measures text and draws it as textured quads. A slot
 * number selects both the metrics in mFonts and the texture in mTextures, so the two must stay in
 * step. The drawing methods walk the text with a pen position, and EmitGlyph adds one quad per
 * glyph to the shared AnimatedModel2DRender batch between its begin and end. The aligned variants
 * measure first and then hand a shifted x to the common drawing code. Fonts have to be loaded
 * before drawing, since a slot without metrics draws nothing.
 */
#include "RenderSystem/XFontManager.h"

#include <GLES/gl.h>

#include <cstring>

#include "Base/File.h"
#include "RenderSystem/AnimatedModel2DRender.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/XFontMeasure.h"

using namespace XFontMeasure;

namespace {

struct BuiltInFont {
  const char* metrics;
  const char* texture;
};
// The position in this table is the slot number.
const BuiltInFont kBuiltInFonts[] = {
    {"res/Font/MVCurry_18.bin", "res/Font/MVCurry_18"},
    {"res/Font/Brimble_18.bin", "res/Font/Brimble_18"},
    {"res/Font/MVCurry_20.bin", "res/Font/MVCurry_20"},
    {"res/Font/ZOVirevuDode_19.bin", "res/Font/ZOVirevuDode_19"},
};

// A stored offset above 128 is negative; 128 itself stays 128.
int16_t SignedOffset(unsigned char stored) { return static_cast<int16_t>(stored > 128 ? stored - 256 : stored); }

int32_t ToFixed(int64_t pixels) {
  // Far off-screen positions are pinned where 16.16 still holds them.
  if (pixels > 32767) pixels = 32767;
  if (pixels < -32768) pixels = -32768;
  // The limits are uneven because -32768 x 65536 just fits 32 bits, while 32768 x 65536 is one too
  // many.
  return static_cast<int32_t>(pixels * 65536);
}

// The division is done in double to keep the fraction: texel 32 of 256 is 0.125, stored as 8192.
int32_t TexFixed(int texel, unsigned size) { return static_cast<int32_t>(static_cast<double>(texel) / size * 65536.0); }

// Corner orders of the glyph quads.
enum QuadOrder { kDownFirst, kAcrossFirst };

// One glyph of rows [rowTop, rowBottom) of its texture rectangle at (x, y).
void EmitGlyph(const XFontGlyph& glyph, const GLTexture& texture, int64_t x, int64_t y, int rowTop, int rowBottom,
               QuadOrder order) {
  const int32_t left = ToFixed(x);
  const int32_t right = ToFixed(x + glyph.width);
  const int32_t top = ToFixed(y);
  // The quad is as tall as the rows kept, so a cut glyph is not squeezed or stretched.
  const int32_t bottom = ToFixed(y + (rowBottom - rowTop));
  const int32_t s0 = TexFixed(glyph.x, texture.GetWidth());
  const int32_t s1 = TexFixed(glyph.x + glyph.width, texture.GetWidth());
  const int32_t t0 = TexFixed(glyph.y + rowTop, texture.GetHeight());
  const int32_t t1 = TexFixed(glyph.y + rowBottom, texture.GetHeight());
  // Both orders start at the top left and show the same picture, but wind in opposite directions.
  // Each texture corner must stay paired with its vertex.
  if (order == kDownFirst) {
    const int32_t v[8] = {left, top, left, bottom, right, bottom, right, top};
    const int32_t t[8] = {s0, t0, s0, t1, s1, t1, s1, t0};
    AnimatedModel2DRender::sInstance().addQuad(v, t);
  } else {
    const int32_t v[8] = {left, top, right, top, right, bottom, left, bottom};
    const int32_t t[8] = {s0, t0, s1, t0, s1, t1, s0, t1};
    AnimatedModel2DRender::sInstance().addQuad(v, t);
  }
}

// The clipped drawString and drawLine do not call this; the wrappers for whole, right-aligned and
// centred strings do.
void PrepareTextState() {
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace

XFontManager::XFontManager() = default;

// Textures go back through gxGetTextureManager(), so that manager must outlive any font manager
// still holding some.
XFontManager::~XFontManager() { unloadAll(); }

void XFontManager::initialize() {
  // Without this a second call would append its textures after the old ones, and the slots would
  // still find the old textures.
  unloadAll();
  for (int slot = 0; slot < 4; ++slot) {
    createFont(slot, kBuiltInFonts[slot].metrics);
    // A failed load is pushed as null too; skipping it would shift the later textures to the wrong
    // slots.
    mTextures.push_back(gxGetTextureManager()->LoadTextureNoExpand(kBuiltInFonts[slot].texture, nullptr));
  }
}

int XFontManager::createFont(int slot, const char* file) {
  if (slot < 0 || slot >= kSlotCount) return 0;
  File in;
  File::FBuffer buffer;
  if (file != nullptr && in.open(file, "rb")) in.readFile2Buf(&buffer);
  // This runs even when the file did not open, so a failed load still replaces the font that was
  // in the slot.
  const int read = createFontFromMemory(slot, buffer.data, buffer.size);
  File::releaseFileBuf(&buffer);
  return read;
}

int XFontManager::createFontFromMemory(int slot, const unsigned char* data, unsigned int size) {
  if (slot < 0 || slot >= kSlotCount) return 0;
  XFontMetrics* font = new XFontMetrics();
  delete mFonts[slot];
  mFonts[slot] = font;
  // A short file would leave part of the glyph table to chance: all or nothing.
  if (data == nullptr || size < kFontFileSize) return 0;
  // The header takes 7 bytes and each glyph record 9, in order of character code: the record of
  // 'A' (65) starts at byte 7 + 65 x 9 = 592. Two-byte values are little-endian and put together
  // byte by byte, so neither alignment nor the host's byte order matters.
  font->size = data[0];
  font->spacing = data[1];
  font->lineHeight = data[2];
  font->reserved[0] = static_cast<uint16_t>(data[3] | data[4] << 8);
  font->reserved[1] = static_cast<uint16_t>(data[5] | data[6] << 8);
  const unsigned char* record = data + 7;
  for (XFontGlyph& glyph : font->glyphs) {
    glyph.x = static_cast<uint16_t>(record[0] | record[1] << 8);
    glyph.y = static_cast<uint16_t>(record[2] | record[3] << 8);
    glyph.width = record[4];
    glyph.height = record[5];
    // A stored 250 becomes -6.
    glyph.offsetX = SignedOffset(record[6]);
    glyph.offsetY = SignedOffset(record[7]);
    glyph.advance = record[8];
    // Width 0 marks a character the font lacks.
    glyph.exists = glyph.width != 0;
    record += 9;
  }
  return 1;
}

void XFontManager::unloadAll() {
  for (XFontMetrics*& font : mFonts) {
    delete font;
    font = nullptr;
  }
  for (unsigned i = 0; i < mTextures.size(); ++i)
    if (mTextures[i] != nullptr) gxGetTextureManager()->ReleaseTexture(mTextures[i]);
  // Emptying the list keeps a later call, such as the destructor's, from releasing the same
  // textures again.
  mTextures.clear();
}

const XFontMetrics* XFontManager::getMetrics(int slot) const {
  return slot >= 0 && slot < kSlotCount ? mFonts[slot] : nullptr;
}

// The bound is the number of textures loaded, not kSlotCount, so a slot filled by createFont alone
// can have metrics and no texture.
GLTexture* XFontManager::getTexture(int slot) const {
  return slot >= 0 && static_cast<unsigned>(slot) < mTextures.size() ? mTextures[slot] : nullptr;
}

bool XFontManager::doesCharExistInFont(int slot, char c) const {
  const XFontMetrics* font = getMetrics(slot);
  // Plain char may be signed; without the cast, codes above 127 would index before the table.
  return font != nullptr && font->glyphs[static_cast<unsigned char>(c)].exists;
}

int XFontManager::getFontHeight(int slot) const {
  const XFontMetrics* font = getMetrics(slot);
  return font != nullptr ? font->lineHeight : 0;
}

int XFontManager::getCharacterWidth(int slot, unsigned char c) const {
  const XFontMetrics* font = getMetrics(slot);
  return font != nullptr ? CharWidth(*font, c, kRuleC) : 0;
}

int XFontManager::getStringWidth(int slot, const char* text) const {
  const XFontMetrics* font = getMetrics(slot);
  if (font == nullptr || text == nullptr) return 0;
  // This and getStringLenght pass different rules to Measure, so their results need not agree.
  // draw aligns by this one, drawStringRight and drawStringCenter by the other.
  return ClampToInt(Measure(*font, text, std::strlen(text), kRuleW, mEscapeChar));
}

int XFontManager::getStringLenght(int slot, const char* text) const {
  const XFontMetrics* font = getMetrics(slot);
  if (font == nullptr || text == nullptr) return 0;
  return ClampToInt(Measure(*font, text, std::strlen(text), kRuleL, mEscapeChar));
}

// One leading space counts towards the word, which then runs to the next space, backslash or end:
// " ab cd" measures the space and "ab". The sum stays in 64 bits until the caller clamps it.
int64_t XFontManager::wordLength(const XFontMetrics& font, const char* text) const {
  int64_t width = 0;
  if (*text == ' ') {
    width = SpaceWidth(font) + font.spacing;
    ++text;
  }
  size_t length = 0;
  while (text[length] != '\0' && text[length] != ' ' && text[length] != '\\') ++length;
  return width + Measure(font, text, length, kRuleL, mEscapeChar);
}

int XFontManager::getWordLenght(int slot, const char* text) const {
  const XFontMetrics* font = getMetrics(slot);
  if (font == nullptr || text == nullptr) return 0;
  return ClampToInt(wordLength(*font, text));
}

void XFontManager::drawString(int slot, int x, int y, const char* text, int clipTop, int clipBottom, bool) {
  if (text == nullptr) return;
  const XFontMetrics* font = getMetrics(slot);
  GLTexture* texture = getTexture(slot);
  AnimatedModel2DRender& batch = AnimatedModel2DRender::sInstance();
  // begin comes before the font test so that the end below is matched even when the slot has no
  // metrics.
  batch.begin(0, 1);
  if (font != nullptr) {
    const int top = clipTop > 0 ? clipTop : 0;
    int64_t penX = x;
    int64_t penY = y;
    for (const char* p = text; *p != '\0'; ++p) {
      const unsigned char c = static_cast<unsigned char>(*p);
      int skip = 0;
      // A positive result means a horizontal move. With a skip of 3 the pointer advances 4 in all,
      // as the loop steps over the escape character itself; otherwise the character is treated
      // like any other.
      const int pixels = *p == mEscapeChar ? ParseEscape(p + 1, &skip) : 0;
      if (pixels > 0) {
        penX += pixels;
        p += skip;
        continue;
      }
      // The backslash is the line break here, whereas drawLine looks for carriage returns and line
      // feeds.
      if (c == '\\') {
        penX = x;
        penY += font->lineHeight;
        continue;
      }
      if (c == kSpace) {
        penX += SpaceWidth(*font) + font->spacing;
        continue;
      }
      const XFontGlyph& glyph = font->glyphs[c];
      // A missing character takes up no width, not even the spacing.
      if (!glyph.exists) continue;
      if (texture != nullptr) {
        batch.swapTexture(texture->GetTexID());
        // Rows above the clip line are cut; below it the glyph sits lower.
        const int d = glyph.offsetY - top;
        int rowTop = 0;
        int64_t drawY = penY + d;
        // Clip lines count from the top of each text line. With offsetY 5 and clipTop 8, d is -3:
        // three rows go and the rest starts at penY. A negative offsetY is left out because,
        // unclipped, -2 must lift the glyph two pixels above the line rather than cut it.
        if (d < 0 && glyph.offsetY >= 0) {
          rowTop = -d;
          drawY = penY;
        }
        int rowBottom = glyph.height;
        // A negative clipBottom means no limit. With clipBottom 15, offsetY 5 and height 12, rows
        // from 10 on are dropped.
        if (clipBottom >= 0 && glyph.height >= clipBottom - glyph.offsetY) rowBottom = clipBottom - glyph.offsetY;
        if (rowBottom > rowTop)
          EmitGlyph(glyph, *texture, penX + glyph.offsetX, drawY, rowTop, rowBottom, kAcrossFirst);
      }
      penX += font->spacing + glyph.advance;
    }
  }
  batch.end();
}

void XFontManager::drawString(int slot, int x, int y, const char* text, bool flag) {
  PrepareTextState();
  drawString(slot, x, y, text, 0, -1, flag);
}

void XFontManager::drawStringRight(int slot, int x, int y, const char* text) {
  PrepareTextState();
  // The shift is worked out once for the whole text, so lines after a backslash start at the same
  // x and are not aligned one by one.
  drawString(slot, x - getStringLenght(slot, text), y, text, 0, -1, false);
}

void XFontManager::drawStringCenter(int slot, int x, int y, const char* text) {
  PrepareTextState();
  drawString(slot, x - getStringLenght(slot, text) / 2, y, text, 0, -1, false);
}

void XFontManager::drawLine(int slot, int x, int y, const char* text, int count, bool lineFeeds) {
  const XFontMetrics* font = getMetrics(slot);
  GLTexture* texture = getTexture(slot);
  if (font == nullptr || texture == nullptr || text == nullptr) return;
  AnimatedModel2DRender& batch = AnimatedModel2DRender::sInstance();
  batch.begin(0, 1);
  batch.swapTexture(texture->GetTexID());
  const int spaceAdvance = font->glyphs[kSpace].advance;
  int64_t penX = x;
  int64_t penY = y;
  // A count below 1 means the whole text. It counts characters of the text, not glyphs, so those
  // of an escape use it up as well.
  for (int i = 0; text[i] != '\0' && (count < 1 || i < count); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Without lineFeeds these two codes fall through to the glyph table like other characters.
    if (lineFeeds && (c == '\r' || c == '\n')) {
      penX = x;
      penY += font->lineHeight;
      continue;
    }
    if (c == kSpace) {
      penX += font->spacing + spaceAdvance;
      continue;
    }
    if (c == kTab) {
      // A tab is four space advances but a single spacing: with advance 5 and spacing 1 it moves
      // 21, while four spaces move 24.
      penX += 4 * spaceAdvance + font->spacing;
      continue;
    }
    int skip = 0;
    const int pixels = text[i] == mEscapeChar ? ParseEscape(text + i + 1, &skip) : 0;
    if (pixels > 0) {
      penX += pixels;
      i += skip;
      continue;
    }
    const XFontGlyph& glyph = font->glyphs[c];
    if (!glyph.exists) continue;
    EmitGlyph(glyph, *texture, penX + glyph.offsetX, penY + glyph.offsetY, 0, glyph.height, kDownFirst);
    penX += font->spacing + glyph.advance;
  }
  batch.end();
}

void XFontManager::drawSingleLine(int slot, int x, int y, const char* text, int count) {
  drawLine(slot, x, y, text, count, false);
}

void XFontManager::drawMultiLine(int slot, int x, int y, const char* text, int count) {
  drawLine(slot, x, y, text, count, true);
}

void XFontManager::draw(int slot, const char* text, int left, int top, int right, int bottom, unsigned int flags) {
  const int lineHeight = getFontHeight(slot);
  const int width = getStringWidth(slot, text);
  int y = top;
  // Bottom wins over centre, and with neither flag the top is used. For top 10, bottom 50 and line
  // height 20, y is 30 at the bottom and 20 in the centre.
  if (flags & eDrawBottom)
    y = bottom - lineHeight;
  else if (flags & eDrawCenterY)
    y = (bottom + top) / 2 - lineHeight / 2;
  int x = left;
  // Right likewise wins over centre. Text wider than the rectangle is not cut and runs past its
  // edges.
  if (flags & eDrawRight)
    x = right - width;
  else if (flags & eDrawCenterX)
    x = (right + left) / 2 - width / 2;
  drawSingleLine(slot, x, y, text, -1);
}
