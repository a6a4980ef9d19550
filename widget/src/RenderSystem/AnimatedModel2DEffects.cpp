// AnimatedModel2D's three effects: the colour blend, the afterimage trail
// and the additive outline.
#include <GLES/gl.h>

#include <cmath>

#include "RenderSystem/AnimatedModel2D.h"
#include "RenderSystem/AnimatedModel2DRender.h"
#include "RenderSystem/RenderStateStack.h"

namespace {

// A value moving from `from` to `to` over `period`: once (0), looping (1) or
// back and forth (2); `direction` tells which way the back-and-forth goes.
// Another mode keeps `current`.
float Progress(float from, float to, float elapsed, float period, uint32_t mode, float current, uint32_t* direction) {
  // A period of 0 has arrived at once rather than divided by zero.
  if (period <= 0.0f) return mode <= 2 ? to : current;
  // Modes 1 and 2 wrap the elapsed time with fmod, so they repeat for as long as the caller keeps
  // adding to it. Mode 0 is linear in the elapsed time, and only the caller's cap on that time
  // stops it.
  switch (mode) {
    case 0:
      return from + elapsed * (to - from) / period;
    case 1:
      return from + std::fmod(elapsed, period) * (to - from) / period;
    case 2: {
      // The number of whole periods passed picks the direction and the remainder gives the place
      // within it. From 0 to 1 with period 2, elapsed 3 gives n = 1 and t = 1, so the value is on
      // its way back at 0.5; elapsed 4.5 gives n = 2 and t = 0.5, so it rises again at 0.25.
      const float t = std::fmod(elapsed, period);
      const long n = static_cast<long>(elapsed / period);
      if (n % 2 == 0) {
        *direction = 0;
        return from + (t * (to - from)) / period;
      }
      *direction = 1;
      return to - (t * (to - from)) / period;
    }
    default:
      return current;
  }
}

const TRealColorRGBA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const eImageLayerDefine kLayer0 = static_cast<eImageLayerDefine>(0);

// The colour flag is fixed when a batch is opened, so it has to be opened with colours before the
// first tinted quad goes in. A batch that is already open is kept as it is.
void OpenColourBatch() {
  AnimatedModel2DRender& batch = AnimatedModel2DRender::sInstance();
  if (!batch.isOpen()) batch.begin(1, 1);
}

}  // namespace

// Restarts the blend even when one is running. The current colour is set to the starting one, so a
// render before the next step already has a valid colour.
void AnimatedModel2D::setBlendEffect(const AnimatedModel2DBlendEffectInfo& info) {
  mBlend.from = info.from;
  mBlend.to = info.to;
  mBlend.current = info.from;
  mBlend.duration = info.duration;
  mBlend.period = info.period;
  mBlend.mode = info.mode;
  mBlend.elapsed = 0;
  mBlend.direction = 0;
  mBlend.info = info;
  mBlend.on = 1;
}

void AnimatedModel2D::setTrailEffect(const AnimatedModel2DTrailEffectInfo& info) {
  // The blank records have time 0, which renderTrailEffect skips, so old afterimages vanish and
  // the queue has its full length from the start. The trail clock is not reset here; later records
  // simply carry on from its present value.
  mTrail.frames.assign(kTrailFrames, TrailFrameInfo());
  mTrail.info = info;
  mTrail.life = TrailState::kLife;
  mTrail.on = 1;
}

void AnimatedModel2D::setEadgeEffect(const AnimatedModel2DEadgeEffectInfo& info) {
  mEdge.colour = info.colour;
  mEdge.width = info.width;
  mEdge.reserved = info.reserved;
  mEdge.alphaGain = info.alphaGain;
  mEdge.spin = info.spin;
  mEdge.pulsePeriod = info.pulsePeriod;
  mEdge.on = 1;
  // The pulse swings between 0 and 1 in mode 2 and later scales the outline's width. A duration of
  // -1 turns off the time cap in stepEffects, so the pulse runs on while the edge is on.
  if (info.pulsePeriod > 0) {
    mEdge.pulseFrom = 0;
    mEdge.pulseTo = 1.0f;
    mEdge.pulseValue = 0;
    mEdge.pulseDuration = -1.0f;
    mEdge.pulseElapsed = 0;
    mEdge.pulsePeriodNow = info.pulsePeriod;
    mEdge.pulseMode = 2;
    mEdge.pulseDirection = 0;
  }
}

void AnimatedModel2D::stepEffects(float dt) {
  if (mBlend.on) {
    BlendState& b = mBlend;
    b.elapsed += dt;
    // Stopping at the duration makes the last colour independent of the step size: with duration
    // 2, elapsed 1.9 and a step of 0.2 gives 2, not 2.1. The blend then switches itself off below,
    // and a duration of 0 does so on its first step.
    if (b.elapsed >= b.duration && b.duration > 0) b.elapsed = b.duration;
    b.current.r = Progress(b.from.r, b.to.r, b.elapsed, b.period, b.mode, b.current.r, &b.direction);
    b.current.g = Progress(b.from.g, b.to.g, b.elapsed, b.period, b.mode, b.current.g, &b.direction);
    b.current.b = Progress(b.from.b, b.to.b, b.elapsed, b.period, b.mode, b.current.b, &b.direction);
    b.current.a = Progress(b.from.a, b.to.a, b.elapsed, b.period, b.mode, b.current.a, &b.direction);
    if (b.elapsed >= b.duration) b.on = 0;
  }
  if (mTrail.on) {
    mTrail.elapsed += dt;
    mTrail.life -= dt;
    if (mTrail.life <= 0) {
      mTrail.on = 0;
      mTrail.life = TrailState::kLife;
      mTrail.elapsed = 0;
    }
  }
  if (mEdge.on && mEdge.pulsePeriod > 0) {
    EdgeState& e = mEdge;
    e.pulseElapsed += dt;
    if (e.pulseDuration > 0 && e.pulseElapsed > e.pulseDuration) e.pulseElapsed = e.pulseDuration;
    e.pulseValue = Progress(e.pulseFrom, e.pulseTo, e.pulseElapsed, e.pulsePeriodNow, e.pulseMode, e.pulseValue,
                            &e.pulseDirection);
  }
}

void AnimatedModel2D::renderBlendEfffect() {
  if (!mBlend.on) return;
  TRealColorRGBA colour = mBlend.elapsed >= mBlend.duration ? kWhite : mBlend.current;
  displayWithColor(mFrame.mImageIndex, static_cast<int>(mMirrored), colour, framePosition(), kLayer0, 1);
}

void AnimatedModel2D::renderTrailEffect() {
  if (!mTrail.on) return;
  const Math3D::vec3 position = framePosition();
  OpenColourBatch();
  const AnimatedModel2DTrailEffectInfo& info = mTrail.info;
  // Near the end of its life the trail shortens, because no afterimage may be older than the life
  // that remains.
  const float age = mTrail.life < info.maxAge ? mTrail.life : info.maxAge;
  float step = info.interval;
  float acc = 0;
  TRealColorRGBA colour = info.oldest;
  float threshold = mTrail.elapsed - age;
  for (const TrailFrameInfo& record : mTrail.frames) {
    if (!(record.time > 0 && record.time >= threshold)) continue;
    // Records run from oldest to newest, and the threshold thins them to about one per step. At
    // elapsed 1.0 with age 0.3 and step 0.1, the first record drawn has time 0.7 or later, and the
    // next needs 0.8 or later.
    threshold += step;
    TRealColorRGBA draw = colour;
    // The colour computed here is for the next afterimage, so the first one drawn has exactly the
    // oldest colour. With step 0.1 and age 0.3 the second is a third of the way to the newest.
    acc += step;
    // A trail without age shows every afterimage in the oldest colour.
    const float k = age != 0 ? acc / age : 0.0f;
    colour.r = info.oldest.r + k * (info.newest.r - info.oldest.r);
    colour.g = info.oldest.g + k * (info.newest.g - info.oldest.g);
    colour.b = info.oldest.b + k * (info.newest.b - info.oldest.b);
    colour.a = info.oldest.a + k * (info.newest.a - info.oldest.a);
    step = step * info.intervalFactor + info.intervalStep;
    displayWithColor(record.image, record.mirrored, draw, record.position, kLayer0, 0);
  }
  // One record leaves for each one that enters, which keeps the queue's length constant. The
  // present frame is recorded after the loop, so it is not drawn as its own afterimage, and
  // records are added per render, not per update.
  if (!mTrail.frames.empty()) mTrail.frames.pop_front();
  TrailFrameInfo now;
  now.position = position;
  now.image = mFrame.mImageIndex;
  now.mirrored = static_cast<int>(mMirrored);
  now.time = mTrail.elapsed;
  mTrail.frames.push_back(now);
  AnimatedModel2DRender::sInstance().end();
  TRealColorRGBA white = kWhite;
  displayWithColor(mFrame.mImageIndex, static_cast<int>(mMirrored), white, position, kLayer0, 1);
}

void AnimatedModel2D::renderEadgeEffect() {
  if (!mEdge.on) return;
  RenderStateStack saved;
  const Math3D::vec3 p = framePosition();
  glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
  OpenColourBatch();
  TRealColorRGBA colour = mEdge.colour;
  const float width = mEdge.width;
  float r = mEdge.pulsePeriod > 0 ? width * mEdge.pulseValue : width;
  // Width 0 would divide by zero: such an edge draws one ring of radius 1.
  const float w = width > 0 ? width : 1.0f;
  // Width 4 without a pulse gives rings of radius 4, 3, 2 and 1. With colour alpha 1 and gain 0.5
  // the step is 0.125, so their alphas are 0.1, 0.225, 0.35 and 0.475, growing towards the sprite.
  const float alphaStep = mEdge.colour.a * mEdge.alphaGain / w;
  colour.a = 0.1f;
  float radiusStep = r / w;
  if (r < 1) {
    r = 1;
    radiusStep = 1 / w;
  }
  const float c = std::cos(mEdge.angle);
  const float s = std::sin(mEdge.angle);
  while (true) {
    // Four copies sit on the axes, and two opposite ones turn around the centre by the spin angle,
    // in radians.
    const Math3D::vec3 ring[6] = {{p.x - r, p.y, p.z},
                                  {p.x + r, p.y, p.z},
                                  {p.x, p.y - r, p.z},
                                  {p.x, p.y + r, p.z},
                                  {p.x - r * c, p.y - r * s, p.z},
                                  {p.x + r * c, p.y + r * s, p.z}};
    for (const Math3D::vec3& at : ring)
      displayWithColor(mFrame.mImageIndex, static_cast<int>(mMirrored), colour, at, kLayer0, 1);
    colour.a += alphaStep;
    // A ring below radius 1 is still drawn but is the last, so a narrow pulse ends early.
    if (r < 1) break;
    r -= radiusStep;
    if (!(r > 0)) break;
  }
  AnimatedModel2DRender::sInstance().end();
  mEdge.angle += mEdge.spin;
  // Modulation must be back before the plain sprite is drawn over the rings, or white would be
  // added to its texture colours.
  glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  TRealColorRGBA white = kWhite;
  displayWithColor(mFrame.mImageIndex, static_cast<int>(mMirrored), white, p, kLayer0, 1);
}
