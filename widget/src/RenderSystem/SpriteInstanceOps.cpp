/*
 * Lets sprite instances share registered data while each keeps its own controller, and turns
 * frames into rectangles and textured quads. The loads take a reference first and then, through
 * TakeData, build a controller from the data's animation set; Release undoes both. SwitchToAction
 * changes the action by rewriting the controller's track. RenderRect and DrawImage place cells by
 * the same arithmetic, so a change to one needs the same change in the other.
 */
#include "RenderSystem/SpriteInstanceOps.h"

#include "RenderSystem/AnimatedModel2DRender.h"
#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "RenderSystem/AnimationController.h"
#include "RenderSystem/AnimationSet.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/SpriteInfo.h"

namespace SpriteInstanceOps {

AnimatedSpriteData* AttachByID(AnimatedSpriteDataManager& manager, unsigned id) {
  AnimatedSpriteData* data = manager.getSpriteData(id);
  // release() gives a reference back, so attaching takes one.
  if (data != nullptr) ++data->mRefCount;
  return data;
}

void Detach(AnimatedSpriteData*& data) {
  if (data == nullptr) return;
  AnimatedSpriteDataManager& manager = AnimatedSpriteDataManager::sInstance();
  // The manager deletes by id, so the id is found again from the data's name. The caller's pointer
  // is cleared even when the name is no longer registered.
  const unsigned id = manager.getID(data->mName);
  if (id != 0) manager.del(id);
  data = nullptr;
}

namespace {
// The caller's reference must already be counted, and `loaded` must not be null. The controller is
// built from the data's animation set, so it is replaced together with the data.
int TakeData(AnimatedSpriteData* loaded, AnimatedSpriteData*& data, AnimationController*& controller) {
  data = loaded;
  delete controller;
  controller = CreateAnimationController(data->GetAnimationSet());
  return 1;
}
}  // namespace

int LoadByName(const char* name, AnimatedSpriteData*& data, AnimationController*& controller) {
  AnimatedSpriteDataManager& manager = AnimatedSpriteDataManager::sInstance();
  // A std::string cannot be built from a null pointer, hence the substitute. When add fails, the
  // caller's data and controller stay as they were.
  const unsigned id = manager.add(name != nullptr ? name : "");
  if (id == 0) return 0;
  return TakeData(manager.getSpriteData(id), data, controller);
}

int LoadByID(unsigned id, AnimatedSpriteData*& data, AnimationController*& controller) {
  AnimatedSpriteDataManager& manager = AnimatedSpriteDataManager::sInstance();
  AnimatedSpriteData* attached = AttachByID(manager, id);
  if (attached == nullptr) {
    // An unknown id clears the caller's data; an id that is registered but yields no sprite data
    // leaves it alone. The controller is kept in both cases.
    if (manager.getItem(id) == nullptr) data = nullptr;
    return 0;
  }
  return TakeData(attached, data, controller);
}

// Both pointers end up null, so a second call does nothing.
void Release(AnimatedSpriteData*& data, AnimationController*& controller) {
  Detach(data);
  delete controller;
  controller = nullptr;
}

Math3D::Aabb2D LocalBox(const AnimationSet* set, uint16_t boxIndex, int ox, int oy, bool mirrored) {
  SpriteBox source;
  // A missing set or an index out of range keeps the default box of zeros, which is still moved by
  // the offset.
  if (set != nullptr && set->mBoxes != nullptr && boxIndex < set->mBoxCount) source = set->mBoxes[boxIndex];
  const float x0 = static_cast<float>(source.left + ox);
  const float x1 = static_cast<float>(source.right + ox);
  const float y0 = static_cast<float>(source.top + oy);
  const float y1 = static_cast<float>(source.bottom + oy);
  Math3D::Aabb2D box;
  box.minY = y0;
  box.maxY = y1;
  box.offsetY = -y0;
  // Mirroring negates and swaps the ends so that minX stays the smaller. Left 2, right 10 and ox 3
  // give 5 to 13 with offsetX -5, or mirrored -13 to -5 with offsetX 13. Either way minX + offsetX
  // is 0.
  if (mirrored) {
    box.minX = -x1;
    box.maxX = -x0;
    box.offsetX = x1;
  } else {
    box.minX = x0;
    box.maxX = x1;
    box.offsetX = -x0;
  }
  return box;
}

// Because the offset pair is untouched, a LocalBox result moved once still gives back the position
// as min plus offset.
void Move(Math3D::Aabb2D& box, const Math3D::vec3& position) {
  box.minX += position.x;
  box.maxX += position.x;
  box.minY += position.y;
  box.maxY += position.y;
}

bool HasAction(const AnimationSet* set, int action) {
  // The sign is tested before the cast, so the -1 that ActionIndexByName gives for a missing set
  // or name is refused.
  return set != nullptr && set->mActions != nullptr && action >= 0 && static_cast<uint32_t>(action) < set->mActionCount;
}

float ActionLength(const AnimationSet* set, int action) {
  return HasAction(set, action) ? set->mActions[action].mLength : 0.0f;
}

int ActionIndexByName(const AnimationSet* set, const char* name) {
  return set != nullptr && name != nullptr ? set->GetAnimIndexByName(name) : -1;
}

int SwitchToAction(AnimationController& controller, const AnimationSet* set, unsigned action, int current) {
  if (static_cast<int>(action) == current) return 1;
  if (!HasAction(set, static_cast<int>(action))) return 0;
  AnimationTrack track;
  // The track is read, changed and written back whole, which keeps its other settings.
  controller.GetTrackDesc(&track);
  track.mActionIndex = static_cast<uint8_t>(action);
  controller.SetTrackDesc(&track);
  return 1;
}

uint32_t MirroredFor(int facing, int nativeFacing) { return facing != nativeFacing ? 1 : 0; }

bool ImageHasCells(const AnimatedSpriteData* data, eImageLayerDefine layer, uint16_t image) {
  const SpriteInfo* info = data != nullptr ? data->GetSpriteInfo(layer, image) : nullptr;
  return info != nullptr && info->mCellCount > 0;
}

int RenderRect(const AnimatedSpriteData* data, const SpriteFrameOutput& frame, const Math3D::vec3& position,
               bool mirrored, Math3D::Aabb2D& box) {
  const SpriteInfo* info = data != nullptr ? data->GetSpriteInfo(0, frame.mImageIndex) : nullptr;
  if (info == nullptr) return 0;
  if (info->mCells == nullptr || info->mCellCount == 0) {
    box.minX = box.minY = box.maxX = box.maxY = 0;
    return 1;
  }
  const int minColumn = info->mCellRect[0], minRow = info->mCellRect[1];
  const int maxColumn = info->mCellRect[2], maxRow = info->mCellRect[3];
  const int halfW = info->mWidth / 2, halfH = info->mHeight / 2;
  const float top = position.y + frame.mOffsetY + minRow * 16 - halfH;
  // For a 64-pixel-wide image at x 100 with cells in columns 0 and 1, the plain rectangle runs
  // from 68 to 100 and the mirrored one from 100 to 132. The mirrored left edge comes from the
  // last column, since that cell lands leftmost.
  const float left = mirrored ? position.x - frame.mOffsetX + halfW - 16 - maxColumn * 16
                              : position.x + frame.mOffsetX + minColumn * 16 - halfW;
  box.minX = left;
  box.minY = top;
  // The maximum column is inclusive, hence the + 1.
  box.maxX = left + (maxColumn + 1 - minColumn) * 16;
  box.maxY = top + (maxRow + 1 - minRow) * 16;
  return 1;
}

void ColorBytes(float r, float g, float b, float a, uint8_t out[4]) {
  const float components[4] = {r, g, b, a};
  // Going through a 64-bit integer makes values outside 0..1 wrap: 0.5 gives 127, and 2.0 gives
  // 510, whose low byte is 254.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(static_cast<int64_t>(components[i] * 255.0f) & 0xFF);
}

void DrawImage(const AnimatedSpriteData* data, int image, bool mirrored, const Math3D::vec3& pos,
               eImageLayerDefine layer, const uint8_t* colour, bool insets, bool immediate) {
  const SpriteInfo* info = data != nullptr && image >= 0 ? data->GetSpriteInfo(layer, image) : nullptr;
  if (info == nullptr) return;
  AnimatedModel2DRender& batch = AnimatedModel2DRender::sInstance();
  if (immediate && !batch.isOpen()) batch.begin(colour != nullptr ? 1 : 0, 1);
  // The far edges are pulled in so that a neighbouring cell never bleeds in.
  const double sInset = insets ? 0.0001001 : 0.0;
  const double tInset = insets ? 0.0010001 : 0.0;
  const int halfW = info->mWidth / 2;
  const int halfH = info->mHeight / 2;
  double pageW = 1.0, pageH = 1.0;
  uint8_t colours[16];
  // The batcher gets one colour per corner, so the four bytes are repeated four times.
  if (colour != nullptr)
    for (int v = 0; v < 4; ++v)
      for (int c = 0; c < 4; ++c) colours[v * 4 + c] = colour[c];
  for (unsigned i = 0; i < info->mCellCount && info->mCells != nullptr; ++i) {
    const SpriteCell& cell = info->mCells[i];
    const GLTexture* page = data->GetLayerTexture(layer, cell.page);
    if (page != nullptr) {
      batch.swapTexture(page->GetTexID());
      pageW = page->GetWidth();
      pageH = page->GetHeight();
    }
    // Cell places count in 16-pixel steps: page column 3 on a page 256 wide spans 0.1875 to 0.25,
    // less the inset.
    const double s0 = 16.0 * cell.pageColumn / pageW;
    const double s1 = 16.0 * (cell.pageColumn + 1) / pageW - sInset;
    const double t0 = 16.0 * cell.pageRow / pageH;
    const double t1 = 16.0 * (cell.pageRow + 1) / pageH - tInset;
    const double left = mirrored ? pos.x - 16.0 * cell.column + halfW - 16 : pos.x - halfW + 16.0 * cell.column;
    const double top = pos.y - halfH + 16.0 * cell.row;
    auto fixed = [](double v) {
      // Positions far off the screen are pinned where 16.16 still holds them.
      v = v < -32768.0 ? -32768.0 : (v > 32767.0 ? 32767.0 : v);
      return static_cast<int32_t>(v * 65536.0);
    };
    const int32_t x0 = fixed(left), x1 = fixed(left + 16), y0 = fixed(top), y1 = fixed(top + 16);
    // Mirroring swaps only the texture's left and right; the corners keep their order, so the
    // winding of the quad does not change.
    const int32_t sL = fixed(mirrored ? s1 : s0), sR = fixed(mirrored ? s0 : s1);
    const int32_t tTop = fixed(t0), tBottom = fixed(t1);
    const int32_t vertices[8] = {x0, y0, x0, y1, x1, y1, x1, y0};
    const int32_t texCoords[8] = {sL, tTop, sL, tBottom, sR, tBottom, sR, tTop};
    batch.addQuad(vertices, texCoords, colour != nullptr ? colours : nullptr);
  }
  if (immediate) batch.end();
}

}  // namespace SpriteInstanceOps
