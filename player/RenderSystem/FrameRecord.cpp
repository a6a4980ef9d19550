#include "RenderSystem/FrameRecord.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "Base/StillScene.h"

FrameRecord::Mode FrameRecord::sMode = FrameRecord::kOff;
uint64_t FrameRecord::sHash = 0;
bool FrameRecord::sCleared = false;
bool FrameRecord::sDepthCleared = false;
bool FrameRecord::sValid = false;
bool FrameRecord::sRegions = false;
bool FrameRecord::sAgain = false;
FrameRecord::Change FrameRecord::sOnly;
size_t FrameRecord::sHiddenLimit = 0;
size_t FrameRecord::sHidden = 0;
FrameRecord::Change FrameRecord::sChange;
int FrameRecord::sAppScissor[4] = {0, 0, 0, 0};

namespace {

const uint64_t kSeed = 0x9E3779B97F4A7C15ull;
// Two changed boxes closer than this many pixels of waste are drawn as one region.
const long kMergeSlack = 2048;
// More changed boxes than this are drawn as the one region spanning them.
const size_t kMostBoxes = 64;

int gWidth = 480;
int gHeight = 272;
std::vector<FrameRecord::Entry> gEntries;  // this frame's
std::vector<FrameRecord::Entry> gShown;    // those of the picture on screen
bool gShownKnown = false;

struct TextureState {
  uint64_t revision;
  bool opaque;
};
std::unordered_map<unsigned, TextureState> gTextures;
uint64_t gTextureRevision = 0;

uint64_t Mix(uint64_t hash, uint64_t word) {
  hash ^= word;
  hash *= 0xFF51AFD7ED558CCDull;
  return hash ^ (hash >> 32);
}

uint64_t FoldBytes(uint64_t hash, const void* data, size_t bytes) {
  hash = Mix(hash, bytes);
  const unsigned char* at = static_cast<const unsigned char*>(data);
  for (; bytes >= 8; bytes -= 8, at += 8) {
    uint64_t word;
    std::memcpy(&word, at, 8);
    hash = Mix(hash, word);
  }
  if (bytes > 0) {
    uint64_t word = 0;
    std::memcpy(&word, at, bytes);
    hash = Mix(hash, word);
  }
  return hash;
}

// The switches that change what a draw leaves on the screen.
const GLenum kSwitches[] = {GL_BLEND,       GL_TEXTURE_2D,          GL_ALPHA_TEST,     GL_SCISSOR_TEST,
                            GL_DEPTH_TEST,  GL_CULL_FACE,           GL_COLOR_LOGIC_OP, GL_LIGHTING,
                            GL_FOG,         GL_STENCIL_TEST,        GL_COLOR_MATERIAL, GL_VERTEX_ARRAY,
                            GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_NORMAL_ARRAY};
enum {
  kBlend,
  kTexture,
  kAlphaTest,
  kScissor,
  kDepth,
  kCull,
  kLogicOp,
  kLighting,
  kFog,
  kStencil,
  kMaterial,
  kVertexArray,
  kColourArray
};

FrameRecord::Box Surface() { return FrameRecord::Box{0, 0, gWidth, gHeight}; }

FrameRecord::Box Clip(const FrameRecord::Box& box, const FrameRecord::Box& to) {
  FrameRecord::Box out{std::max(box.x0, to.x0), std::max(box.y0, to.y0), std::min(box.x1, to.x1),
                       std::min(box.y1, to.y1)};
  return out.Empty() ? FrameRecord::Box() : out;
}

float Read(const void* positions, FrameRecord::Shape shape, size_t index) {
  if (shape == FrameRecord::kFloatXY) {
    float value;
    std::memcpy(&value, static_cast<const float*>(positions) + index, sizeof value);
    return value;
  }
  int32_t value;
  std::memcpy(&value, static_cast<const int32_t*>(positions) + index, sizeof value);
  return static_cast<float>(value) / 65536.0f;
}

bool Same(const FrameRecord::Entry& a, const FrameRecord::Entry& b) { return a.hash == b.hash && a.bounds == b.bounds; }

// The first entry that counts: the last one that covers the screen, unless
// a draw reads the depth that the entries before it wrote.
size_t Start(const std::vector<FrameRecord::Entry>& entries) {
  size_t from = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].depth) return 0;
    if (entries[i].covers) from = i;
  }
  return from;
}

// Adds `box` to the regions, which stay apart: regions that meet, or whose
// union wastes little, become one.
void AddRegion(std::vector<FrameRecord::Box>& regions, FrameRecord::Box box) {
  if (box.Empty()) return;
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < regions.size(); ++i) {
      const FrameRecord::Box u = regions[i].Union(box);
      if (regions[i].Meets(box) || u.Area() <= regions[i].Area() + box.Area() + kMergeSlack) {
        box = u;
        regions.erase(regions.begin() + static_cast<long>(i));
        merged = true;
        break;
      }
    }
  }
  regions.push_back(box);
}

}  // namespace

FrameRecord::Box FrameRecord::Box::Union(const Box& o) const {
  if (Empty()) return o;
  if (o.Empty()) return *this;
  return Box{std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

long FrameRecord::Change::Area() const {
  long area = 0;
  for (int i = 0; i < regions; ++i) area += region[i].Area();
  return area;
}

bool FrameRecord::Change::Within(const Change& drawn) const {
  if (!known || !drawn.known) return false;
  // On the grid of every region's edges each cell lies wholly inside or
  // wholly outside each region: a change is within when each of its cells
  // lies inside a drawn region.
  int xs[kMaxRegions * 4], ys[kMaxRegions * 4];
  int n = 0;
  for (const Change* c : {this, &drawn})
    for (int i = 0; i < c->regions; ++i, ++n) {
      xs[2 * n] = c->region[i].x0, xs[2 * n + 1] = c->region[i].x1;
      ys[2 * n] = c->region[i].y0, ys[2 * n + 1] = c->region[i].y1;
    }
  std::sort(xs, xs + 2 * n);
  std::sort(ys, ys + 2 * n);
  for (int i = 0; i < regions; ++i) {
    const Box& r = region[i];
    for (int xi = 0; xi + 1 < 2 * n; ++xi)
      for (int yi = 0; yi + 1 < 2 * n; ++yi) {
        const Box cell{xs[xi], ys[yi], xs[xi + 1], ys[yi + 1]};
        if (cell.Empty() || !cell.Meets(r)) continue;
        bool inside = false;
        for (int j = 0; j < drawn.regions && !inside; ++j) inside = cell.Meets(drawn.region[j]);
        if (!inside) return false;
      }
  }
  return true;
}

void FrameRecord::SetSurface(int width, int height) {
  gWidth = width;
  gHeight = height;
}

long FrameRecord::SurfaceArea() { return Surface().Area(); }

void FrameRecord::Compare(const std::vector<Entry>& was, const std::vector<Entry>& now, Change& change) {
  change = Change();
  change.known = true;
  const size_t a = Start(was), b = Start(now);
  const size_t na = was.size() - a, nb = now.size() - b;
  size_t prefix = 0;
  while (prefix < na && prefix < nb && Same(was[a + prefix], now[b + prefix])) ++prefix;
  size_t suffix = 0;
  while (suffix < na - prefix && suffix < nb - prefix &&
         Same(was[was.size() - 1 - suffix], now[now.size() - 1 - suffix]))
    ++suffix;
  // Outside the changed entries' bounds every pixel meets the same draws in
  // the same order: entry by entry where the counts agree, else around the
  // differing middles.
  std::vector<Box> boxes;
  for (size_t i = prefix; i + suffix < std::max(na, nb); ++i) {
    const bool both = na == nb;
    if (both && Same(was[a + i], now[b + i])) continue;
    if (i + suffix < na) boxes.push_back(was[a + i].bounds);
    if (i + suffix < nb) boxes.push_back(now[b + i].bounds);
  }
  std::vector<Box> regions;
  if (boxes.size() > kMostBoxes) {
    Box all;
    for (const Box& box : boxes) all = all.Union(box);
    boxes.assign(1, all);
  }
  for (const Box& box : boxes) AddRegion(regions, Clip(box, Surface()));
  // Too many regions: the two whose union wastes least become one, until few are left.
  while (regions.size() > static_cast<size_t>(kMaxRegions)) {
    size_t bi = 0, bj = 1;
    long best = -1;
    for (size_t i = 0; i < regions.size(); ++i)
      for (size_t j = i + 1; j < regions.size(); ++j) {
        const long waste = regions[i].Union(regions[j]).Area() - regions[i].Area() - regions[j].Area();
        if (best < 0 || waste < best) best = waste, bi = i, bj = j;
      }
    const Box u = regions[bi].Union(regions[bj]);
    regions.erase(regions.begin() + static_cast<long>(bj));
    regions.erase(regions.begin() + static_cast<long>(bi));
    AddRegion(regions, u);
  }
  change.regions = static_cast<int>(regions.size());
  std::copy(regions.begin(), regions.end(), change.region);
}

void FrameRecord::Begin(Mode mode, const Change* only, size_t hidden, bool again) {
  sMode = mode;
  sAgain = again;
  sHash = kSeed;
  sCleared = sDepthCleared = false;
  sValid = mode != kOff;
  gEntries.clear();
  sHiddenLimit = mode == kDraw ? hidden : 0;
  sRegions = mode == kDraw && only && only->known && only->regions > 0;
  if (sRegions) sOnly = *only;
  if (sRegions) {
    glGetIntegerv(GL_SCISSOR_BOX, sAppScissor);
    glEnable(GL_SCISSOR_TEST);
  }
}

uint64_t FrameRecord::End() {
  const bool valid = sValid && sCleared;
  const uint64_t hash = sHash;
  if (sRegions) {
    glDisable(GL_SCISSOR_TEST);
    glScissor(sAppScissor[0], sAppScissor[1], sAppScissor[2], sAppScissor[3]);
  }
  sChange = Change();
  sHidden = 0;
  if (valid) {
    sHidden = Start(gEntries);
    if (gShownKnown) Compare(gShown, gEntries, sChange);
  }
  if (sMode == kDraw) {
    gShown.swap(gEntries);
    gShownKnown = valid;
  }
  sMode = kOff;
  sValid = false;
  sRegions = false;
  sAgain = false;
  // 0 stands for "no signature": a real one that happens to be 0 moves aside.
  return valid ? (hash != 0 ? hash : 1) : 0;
}

void FrameRecord::Forget() { gShownKnown = false; }

bool FrameRecord::Known() { return gShownKnown; }

void FrameRecord::TextureGiven(unsigned name, bool opaque) {
  gTextures[name] = TextureState{++gTextureRevision, opaque};
  StillScene::Mark();
}

void FrameRecord::Add(const Entry& entry) {
  sHash = Mix(sHash, entry.hash);
  gEntries.push_back(entry);
}

void FrameRecord::FoldState(Entry& entry, Shape shape, bool quads, const void* positions, size_t bytes,
                            unsigned primitive) {
  GLfloat floats[16 * 3 + 4 + 1 + 4 + 1];
  glGetFloatv(GL_MODELVIEW_MATRIX, floats);
  glGetFloatv(GL_PROJECTION_MATRIX, floats + 16);
  glGetFloatv(GL_TEXTURE_MATRIX, floats + 32);
  glGetFloatv(GL_CURRENT_COLOR, floats + 48);
  glGetFloatv(GL_ALPHA_TEST_REF, floats + 52);
  glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, floats + 53);
  glGetFloatv(GL_LINE_WIDTH, floats + 57);
  uint64_t hash = FoldBytes(entry.hash, floats, sizeof floats);

  GLint ints[6 + 4 + 4 + 1 + 4];
  const GLenum single[] = {GL_TEXTURE_BINDING_2D, GL_BLEND_SRC,   GL_BLEND_DST,
                           GL_ALPHA_TEST_FUNC,    GL_SHADE_MODEL, GL_DEPTH_FUNC};
  for (int i = 0; i < 6; ++i) glGetIntegerv(single[i], ints + i);
  glGetIntegerv(GL_VIEWPORT, ints + 6);
  // The scissor box counts only while the test is on; the regions' scissor
  // is the record's own, and the drawing signs as unscissored.
  const bool scissor = !sRegions && glIsEnabled(GL_SCISSOR_TEST);
  std::fill(ints + 10, ints + 14, 0);
  if (scissor) glGetIntegerv(GL_SCISSOR_BOX, ints + 10);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, ints + 14);
  const GLenum texture[] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T};
  for (int i = 0; i < 4; ++i) glGetTexParameteriv(GL_TEXTURE_2D, texture[i], ints + 15 + i);
  hash = FoldBytes(hash, ints, sizeof ints);

  GLboolean flags[sizeof kSwitches / sizeof kSwitches[0] + 5];
  size_t n = 0;
  for (GLenum which : kSwitches) flags[n++] = glIsEnabled(which);
  if (sRegions) flags[kScissor] = GL_FALSE;
  glGetBooleanv(GL_COLOR_WRITEMASK, flags + n);
  glGetBooleanv(GL_DEPTH_WRITEMASK, flags + n + 4);
  hash = FoldBytes(hash, flags, sizeof flags);
  const TextureState* bound = nullptr;
  if (flags[kTexture]) {
    auto it = gTextures.find(static_cast<unsigned>(ints[0]));
    if (it != gTextures.end()) bound = &it->second;
    // The texture's pixels are part of what the draw shows.
    hash = Mix(hash, bound ? bound->revision : 0);
  }
  entry.hash = hash;
  entry.depth = flags[kDepth] != 0;
  // A depth test against what an earlier frame left reads more than this one.
  if (flags[kDepth] && !sDepthCleared) sValid = false;

  // Where the draw can touch: its positions through the matrices and the
  // viewport, a pixel further all round (two for lines and points).
  const Box viewport{ints[6], ints[7], ints[6] + ints[8], ints[7] + ints[9]};
  Box bounds = viewport;
  const int components = shape == kFixedXYZ ? 3 : 2;
  const size_t vertices = positions ? bytes / (components * 4) : 0;
  float mvp[16];
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += floats[16 + k * 4 + r] * floats[c * 4 + k];
      mvp[c * 4 + r] = sum;
    }
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool finite = vertices > 0;
  // Vertex `v` in window coordinates; false when it lies behind the eye.
  const auto toWindow = [&](size_t v, float& wx, float& wy) {
    const float x = Read(positions, shape, v * components + 0), y = Read(positions, shape, v * components + 1);
    const float z = components == 3 ? Read(positions, shape, v * components + 2) : 0.0f;
    const float cx = mvp[0] * x + mvp[4] * y + mvp[8] * z + mvp[12];
    const float cy = mvp[1] * x + mvp[5] * y + mvp[9] * z + mvp[13];
    const float cw = mvp[3] * x + mvp[7] * y + mvp[11] * z + mvp[15];
    if (!(cw > 1e-6f)) return false;
    wx = ints[6] + (cx / cw + 1.0f) * 0.5f * ints[8];
    wy = ints[7] + (cy / cw + 1.0f) * 0.5f * ints[9];
    return std::isfinite(wx) && std::isfinite(wy);
  };
  for (size_t v = 0; v < vertices && finite; ++v) {
    float wx, wy;
    if (!toWindow(v, wx, wy)) {
      finite = false;
      break;
    }
    if (v == 0) {
      minX = maxX = wx;
      minY = maxY = wy;
    } else {
      minX = std::min(minX, wx), maxX = std::max(maxX, wx);
      minY = std::min(minY, wy), maxY = std::max(maxY, wy);
    }
  }
  if (finite) {
    const bool wide =
        primitive == GL_POINTS || primitive == GL_LINES || primitive == GL_LINE_STRIP || primitive == GL_LINE_LOOP;
    const float grow = wide ? 2.0f + std::ceil(std::max(floats[57], 1.0f)) : 1.0f;
    const float limit = 1e6f;
    Box box{static_cast<int>(std::floor(std::max(minX - grow, -limit))),
            static_cast<int>(std::floor(std::max(minY - grow, -limit))),
            static_cast<int>(std::ceil(std::min(maxX + grow, limit))),
            static_cast<int>(std::ceil(std::min(maxY + grow, limit)))};
    bounds = Clip(box, wide ? Surface() : viewport);
  } else if (vertices == 0 && positions) {
    bounds = Box();
  }
  if (flags[kScissor]) bounds = Clip(bounds, Box{ints[10], ints[11], ints[10] + ints[12], ints[11] + ints[13]});
  entry.bounds = Clip(bounds, Surface());

  // An opaque picture of the whole screen: every pixel takes the picture's
  // colour whatever lay under it.
  entry.covers = false;
  const bool plainState = !flags[kScissor] && !flags[kDepth] && !flags[kLogicOp] && !flags[kLighting] && !flags[kFog] &&
                          !flags[kStencil] && !flags[kColourArray] && flags[15] && flags[16] && flags[17] &&
                          flags[18] && floats[51] >= 1.0f;
  const bool blendKeeps = !flags[kBlend] || ((ints[1] == GL_SRC_ALPHA || ints[1] == GL_ONE) &&
                                             (ints[2] == GL_ONE_MINUS_SRC_ALPHA || ints[2] == GL_ZERO));
  const bool alphaPasses = !flags[kAlphaTest] || ints[3] == GL_ALWAYS || (ints[3] == GL_GREATER && floats[52] < 1.0f);
  const bool textureOpaque =
      !flags[kTexture] || (bound && bound->opaque && (ints[14] == GL_MODULATE || ints[14] == GL_REPLACE));
  if (quads && finite && primitive == GL_TRIANGLES && plainState && blendKeeps && alphaPasses && textureOpaque &&
      viewport.x0 <= 0 && viewport.y0 <= 0 && viewport.x1 >= gWidth && viewport.y1 >= gHeight) {
    const float kNear = 0.01f;
    for (size_t q = 0; q + 4 <= vertices; q += 4) {
      float p[8];
      for (int k = 0; k < 4; ++k) toWindow(q + k, p[k * 2], p[k * 2 + 1]);
      // Four corners around an upright rectangle: corners 0 and 2, the
      // quad's shared diagonal, opposite.
      const bool around = (std::fabs(p[0] - p[6]) < kNear && std::fabs(p[2] - p[4]) < kNear &&
                           std::fabs(p[1] - p[3]) < kNear && std::fabs(p[5] - p[7]) < kNear) ||
                          (std::fabs(p[0] - p[2]) < kNear && std::fabs(p[4] - p[6]) < kNear &&
                           std::fabs(p[1] - p[7]) < kNear && std::fabs(p[3] - p[5]) < kNear);
      const float x0 = std::min(p[0], p[4]), x1 = std::max(p[0], p[4]);
      const float y0 = std::min(p[1], p[5]), y1 = std::max(p[1], p[5]);
      // Every pixel's centre lies inside (a picture may stop short of the
      // edge by less than half a pixel), off the edges by a margin.
      const float kInside = 0.5f - 1.0f / 64;
      if (around && x0 <= kInside && y0 <= kInside && x1 >= gWidth - kInside && y1 >= gHeight - kInside) {
        entry.covers = true;
        break;
      }
    }
  }
}

unsigned FrameRecord::PassMask(const Entry& entry) {
  if (sMode == kProbe) return 0;
  if (gEntries.size() < sHiddenLimit) return 0;
  if (!sRegions) return 1;
  unsigned mask = 0;
  for (int i = 0; i < sOnly.regions; ++i)
    if (entry.bounds.Meets(sOnly.region[i])) mask |= 1u << (i + 1);
  return mask;
}

bool FrameRecord::Passes::Next() {
  if (mMask == 0) return false;
  if (mMask == 1) {
    mMask = 0;
    return true;
  }
  int i = 0;
  while (!(mMask & (2u << i))) ++i;
  mMask &= ~(2u << i);
  const Box& r = sOnly.region[i];
  glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
  return true;
}

void FrameRecord::Clear(unsigned mask) {
  StillScene::Drew();
  if (sMode == kOff) {
    glClear(mask);
    return;
  }
  GLfloat colour[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
  GLboolean write[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, write);
  const bool scissored = !sRegions && glIsEnabled(GL_SCISSOR_TEST);
  const bool whole = !scissored && write[0] && write[1] && write[2] && write[3];
  // Only a frame that starts from a cleared screen is the same picture
  // whenever it draws the same.
  if ((mask & GL_COLOR_BUFFER_BIT) && whole) sCleared = true;
  if (mask & GL_DEPTH_BUFFER_BIT) sDepthCleared = true;
  const uint64_t kClear = 0xC1EA5ull;
  Entry entry{FoldBytes(Mix(Mix(kSeed, kClear), mask), colour, sizeof colour), Surface(), false, false};
  entry.hash = FoldBytes(entry.hash, write, sizeof write);
  if (scissored) {
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    entry.bounds = Clip(Box{box[0], box[1], box[0] + box[2], box[1] + box[3]}, Surface());
  }
  entry.covers = (mask & GL_COLOR_BUFFER_BIT) && whole;
  Passes passes(PassMask(entry));
  Add(entry);
  while (passes.Next()) glClear(mask);
}

FrameRecord::Passes FrameRecord::Draw(unsigned primitive, unsigned count, Shape shape, bool quads, const void* a,
                                      size_t aBytes, const void* b, size_t bBytes, const void* c, size_t cBytes) {
  StillScene::Drew();
  if (sMode == kOff) return Passes(1);
  if (!sCleared) sValid = false;
  Entry entry{Mix(Mix(kSeed, primitive), count), Box(), false, false};
  FoldState(entry, shape, quads, a, aBytes, primitive);
  if (a) entry.hash = FoldBytes(entry.hash, a, aBytes);
  if (b) entry.hash = FoldBytes(entry.hash, b, bBytes);
  if (c) entry.hash = FoldBytes(entry.hash, c, cBytes);
  Passes passes(PassMask(entry));
  Add(entry);
  return passes;
}

bool FrameRecord::DrawUnseen() {
  StillScene::Untracked();
  sValid = false;
  // What it draws is unknown, so the whole frame is drawn.
  gEntries.push_back(Entry{0, Surface(), false, false});
  return sMode != kProbe;
}
