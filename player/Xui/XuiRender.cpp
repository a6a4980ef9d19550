/*
 * Keeps the brush and blend state of a drawing context and draws textured and flat quads in the
 * space of the current world matrix. A picture takes one of three ways: a tiled image goes to
 * Tix_Draw, a quad the shared XuiQuadBatch accepts joins its waiting run, and another is drawn at
 * once through Render2D. Waiting quads have to reach GL before the blend function changes and
 * before anything is drawn over them, so those paths flush the batch first.
 */
#include "Xui/XuiRender.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstring>

#include "Base/Math/fixed/Fixed.h"
#include "Base/Math/fixed/FixedPoint.h"
#include "Base/Singleton.h"
#include "RenderSystem/GLDynamicRender.h"
#include "RenderSystem/Render2D.h"
#include "RenderSystem/Tix.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiQuadBatch.h"
#include "Xui/XuiTexture.h"

namespace Xui {

namespace {

const unsigned kBatchPositionsAndTexCoords = Render2D::kStreamPositions | Render2D::kStreamTexCoords;

typedef XuiQuadBatch::Quad TextureQuad;

// The quad of a tw x th texture in a w x h box; false for a mode that draws nothing.
bool SizeModeQuad(float tw, float th, float w, float h, std::uint32_t mode, TextureQuad& q) {
  float const r = tw / th;
  switch (mode) {
    case kXuiSizeNatural:
      q = {0, 0, std::min(tw, w), std::min(th, h)};
      // A texture 200 wide in a box 50 wide gives x1 = 50 and u1 = 0.25: its left quarter at
      // natural scale. One that fits keeps u1 = 1.
      q.u1 = tw > w ? w / tw : 1;
      q.v1 = th > h ? h / th : 1;
      return true;
    case kXuiSizeNaturalUnclipped:
      q = {0, 0, tw, th};
      return true;
    case kXuiSizeCentre:
      q = {0, 0, w, h};
      // Each axis decides alone between cropping both ends and leaving equal margins. With w =
      // 100, tw = 200 gives u0 = 0.25 and u1 = 0.75, while tw = 60 gives x0 = 20 and x1 = 80.
      if (tw > w) {
        q.u0 = (tw - w) / 2 / tw;
        q.u1 = 1 - q.u0;
      } else {
        q.x0 = (w - tw) / 2;
        q.x1 = w - q.x0;
      }
      if (th > h) {
        q.v0 = (th - h) / 2 / th;
        q.v1 = 1 - q.v0;
      } else {
        q.y0 = (h - th) / 2;
        q.y1 = h - q.y0;
      }
      return true;
    case kXuiSizeStretch:
      q = {0, 0, w, h};
      return true;
    case kXuiSizeFit:
      // The tighter side sets the scale. In a 200 x 100 box a 100 x 100 texture (r = 1 against 2)
      // fills the height as 100 x 100, and a 400 x 100 one (r = 4) fills the width as 200 x 50.
      if (!(r > w / h))
        q = {0, 0, h * r, h};
      else
        q = {0, 0, w, w / r};
      return true;
    case kXuiSizeFitCentred:
      if (!(r > w / h)) {
        float const x0 = (w - h * r) / 2;
        q = {x0, 0, w - x0, h};
      } else {
        float const y0 = (h - w / r) / 2;
        q = {0, y0, w, h - y0};
      }
      return true;
    default:
      // The corners of q are still unset here, so a caller may read them only after a true result.
      return false;
  }
}

}  // namespace

std::int32_t XuiRenderCreateDC(_XUIDC** dc) {
  if (!dc) return XUI_E_POINTER;
  // An existing context is kept as it is, neither reallocated nor cleared.
  if (*dc) return XUI_S_OK;
  void* block = XuiAllocTaggedFunc(sizeof(_XUIDC), __FILE__, __func__, __LINE__);
  if (!block) return XUI_E_OUTOFMEMORY;
  // The zeroed mBlendMode counts as already selected, so a first XuiSetBlendMode(dc, 0) returns
  // without touching GL.
  std::memset(block, 0, sizeof(_XUIDC));
  *dc = static_cast<_XUIDC*>(block);
  return XUI_S_OK;
}

std::int32_t XuiRenderDestroyDC(_XUIDC* dc) {
  if (dc) XuiFree(dc);
  return XUI_S_OK;
}

std::int32_t XuiSelectBrushEx(_XUIDC* dc, _XUIBRUSH* brush, XUI_BRUSHFLAG flags) {
  if (!dc) return XUI_E_INVALID_HANDLE;
  dc->mBrush = brush;
  dc->mBrushFlags = flags;
  return XUI_S_OK;
}

XUICullInfo* XuiGetCullInfo(_XUIDC* dc) { return dc ? &dc->mCull : nullptr; }

std::int32_t XuiSetBlendMode(_XUIDC* dc, XUI_BLEND_MODE mode) {
  if (!dc) return XUI_E_INVALID_HANDLE;
  if (dc->mBlendMode == mode) return XUI_S_OK;
  // Flush draws with whatever blend function GL holds, so quads queued under the old mode must go
  // out before glBlendFunc.
  XuiQuadBatch::Instance().Flush();
  dc->mBlendMode = mode;
  if (mode == kXuiBlendMultiply) {
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
  } else if (mode == kXuiBlendAdd) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  } else {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  glEnable(GL_BLEND);
  return XUI_S_OK;
}

void XuiDrawTexture(float width, float height, XuiTexture const* tex, std::uint32_t mode, XUI_BRUSHFLAG) {
  if (!tex || !tex->m_pTexture) return;
  XuiQuadBatch& batch = XuiQuadBatch::Instance();
  if (_TiTexture* tiled = tex->Tiled()) {
    // Tix_Draw does not pass through the batch, so earlier quads are drawn first to stay
    // underneath.
    batch.Flush();
    Tix_Draw(tiled, Fixed(width), Fixed(height), mode);
    return;
  }
  // Asked once: each asking reads the clock for the texture's last use.
  unsigned const id = tex->GetId();
  if (id == 0) return;
  TextureQuad q;
  bool const drawn =
      SizeModeQuad(static_cast<float>(tex->GetWidth()), static_cast<float>(tex->GetHeight()), width, height, mode, q);
  // Add keeps transformed copies of the corners, so q may go out of scope. A refusal has already
  // flushed; the Flush below matters for a mode that has no quad.
  if (drawn && batch.Add(id, q)) return;
  batch.Flush();
  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  // A batch left open by someone else is drawn first: writing into it would
  // draw its quads twice and ours under its textures.
  if (!batcher.begin(kBatchPositionsAndTexCoords)) {
    batcher.end();
    if (!batcher.begin(kBatchPositionsAndTexCoords)) return;
  }
  batcher.swapTexture(tex->Texture(), 1, 0.0f);
  if (drawn) {
    batcher.reserveQuads(1);
    batcher.vertex2(q.x0, q.y0);
    batcher.tex2(q.u0, q.v0);
    batcher.vertex2(q.x1, q.y0);
    batcher.tex2(q.u1, q.v0);
    batcher.vertex2(q.x1, q.y1);
    batcher.tex2(q.u1, q.v1);
    batcher.vertex2(q.x0, q.y1);
    batcher.tex2(q.u0, q.v1);
  }
  batcher.end();
}

void XuiDrawQuad(float width, float height, std::uint32_t colour) {
  XuiQuadBatch::Instance().Flush();
  // The rectangle takes its colour from the vertices alone, so texturing is switched off, and
  // switched on again at the end only if it was on.
  bool const textured = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
  if (textured) glDisable(GL_TEXTURE_2D);
  GLDynamicRender& renderer = Singleton<GLDynamicRender, Tag_Singleton_Manual>::instance();
  if (renderer.Begin(GL_TRIANGLE_STRIP, GLDynamicRender::kPosition2D | GLDynamicRender::kColorBytes)) {
    // Unpacked from the lowest byte up: 0x80FF0000 becomes red 0, green 0, blue 255, alpha 128.
    std::uint8_t const rgba[4] = {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
                                  static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 24)};
    std::int32_t const w = tMath::FloatToGLFixed(width), h = tMath::FloatToGLFixed(height);
    // Strip order, left pair then right pair, so the two triangles share the diagonal from (0, h)
    // to (w, 0).
    std::int32_t const corners[4][2] = {{0, 0}, {0, h}, {w, 0}, {w, h}};
    for (auto const& corner : corners) {
      GLDynamicRender::VertexRef vertex;
      vertex.position = corner;
      vertex.colorBytes = rgba;
      renderer.Transmit(&vertex);
    }
    renderer.End();
  }
  if (textured) glEnable(GL_TEXTURE_2D);
}

}  // namespace Xui
