/*
 * Wraps an entity's drawing in a timed colour effect. setRenderMode picks the effect and its
 * duration, update advances the clock and ends the effect, and beginRender samples the mode's key
 * track at mTime and pushes the resulting tint of mColor. endRender pops that tint again, guided
 * by mBegunMode rather than the current mode, so a mode change between the two calls cannot
 * unbalance the colour stack.
 */
#include "GE2D/XGeneralRenderController.h"

#include <GLES/gl.h>

#include "GE2D/TAnimatedInterpolator.h"
#include "RenderSystem/GLPort.h"

namespace {

typedef tMath::tVector<float, 3> Vec3;
typedef tMath::tVector<float, 4> Vec4;

// Each key is a value followed by its time in seconds. TF, for example, takes the blink's alpha
// from 0.2 up to 1 at 0.1 s and back to 0.2 at 0.2 s.
struct Tracks {
  TAnimatedInterpolator<float> TF, FO, FOEX, FI, FIEX;
  TAnimatedInterpolator<Vec3> HF, MLF;
  TAnimatedInterpolator<Vec4> HLTF;

  Tracks() {
    TF.addKey(0.2f, 0);
    TF.addKey(1.0f, 0.1f);
    TF.addKey(0.2f, 0.2f);
    HF.addKey(Vec3(0, 0, 0), 0);
    HF.addKey(Vec3(0.5f, 0.5f, 0.5f), 0.25f);
    HF.addKey(Vec3(0, 0, 0), 0.5f);
    HLTF.addKey(Vec4(0, 0, 0, 0), 0);
    HLTF.addKey(Vec4(0.5f, 0.5f, 0.5f, 0.5f), 0.25f);
    HLTF.addKey(Vec4(0, 0, 0, 0), 0.5f);
    MLF.addKey(Vec3(1, 1, 1), 0);
    MLF.addKey(Vec3(0.5f, 0.5f, 0.5f), 0.25f);
    MLF.addKey(Vec3(1, 1, 1), 0.5f);
    FO.addKey(1.0f, 0);
    FO.addKey(0.6f, 0.4f);
    FO.addKey(0.2f, 0.8f);
    FO.addKey(0, 1.0f);
    FOEX.addKey(1.0f, 0);
    FOEX.addKey(0.6f, 0.4f);
    FOEX.addKey(0.2f, 0.9f);
    FOEX.addKey(0, 3.0f);
    FI.addKey(0, 0);
    FI.addKey(0.3f, 0.2f);
    FI.addKey(0.6f, 0.6f);
    FI.addKey(1.0f, 1.0f);
    // A second key at full value holds the picture opaque from 1 s to 2 s before the loop starts
    // again.
    FI.addKey(1.0f, 2.0f);
    FIEX.addKey(0, 0);
    FIEX.addKey(1.0f, 0.4f);
    FIEX.addKey(0, 0.9f);
    FIEX.addKey(1.0f, 1.5f);
  }
};

// Built on the first drawing and shared by every controller.
const Tracks& SharedTracks() {
  static const Tracks tracks;
  return tracks;
}

// These modes add the colour to the texture instead of multiplying it, so a black tint leaves the
// texture's colour as it is.
bool IsAdditive(int mode) {
  return mode == XGeneralRenderController::kFlash || mode == XGeneralRenderController::kHighlight ||
         mode == XGeneralRenderController::kAddOnce;
}

void SetTextureEnvironment(GLfixed mode) { glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode); }

}  // namespace

int XGeneralRenderController::setRenderMode(int mode, int restart, float seconds) {
  // A different mode restarts the clock whatever restart says. The same mode runs on unless
  // restart is set, and even then the result is 0.
  if (mode != mRenderMode) {
    mRenderMode = mode;
    mTime = 0;
    mRemainTime = seconds;
    return 1;
  }
  if (restart) {
    mTime = 0;
    mRemainTime = seconds;
  }
  return 0;
}

int XGeneralRenderController::update(float dt) {
  if (mRenderMode == kNone) return 0;
  mTime += dt;
  // The test precedes the subtraction, so the effect ends on the first update that finds no time
  // left: with 0.1 s and steps of 0.06 s, two calls return 1 and the third ends it.
  if (mRemainTime > 0) {
    mRemainTime -= dt;
    return 1;
  }
  mRenderMode = kNone;
  return 0;
}

int XGeneralRenderController::beginRender() {
  const Tracks& tracks = SharedTracks();
  const float r = mColor.x, g = mColor.y, b = mColor.z, a = mColor.w;
  int result = 0;
  float v = 1;
  Vec3 v3;
  Vec4 v4;
  switch (mRenderMode) {
    case kBlink:
    case kFadeIn:
    case kFadeInEx:
    case kFadeOut:
    case kFadeOutEx: {
      const TAnimatedInterpolator<float>& track = mRenderMode == kBlink      ? tracks.TF
                                                  : mRenderMode == kFadeIn   ? tracks.FI
                                                  : mRenderMode == kFadeInEx ? tracks.FIEX
                                                  : mRenderMode == kFadeOut  ? tracks.FO
                                                                             : tracks.FOEX;
      result = track.getValue(mTime, v, nullptr);
      GLPort::tglPushColor4(r, g, b, a * v);
      break;
    }
    case kFlash:
      result = tracks.HF.getValue(mTime, v3, nullptr);
      GLPort::tglPushColor4(r * v3.x, g * v3.y, b * v3.z, a);
      break;
    case kHighlight:
      result = tracks.HLTF.getValue(mTime, v4, nullptr);
      GLPort::tglPushColor4(r * v4.x, g * v4.y, b * v4.z, a * v4.w);
      break;
    case kDarken:
      result = tracks.MLF.getValue(mTime, v3, nullptr);
      GLPort::tglPushColor4(r * v3.x, g * v3.y, b * v3.z, a);
      break;
    case kAddOnce:
      GLPort::tglPushColor4(r, g, b, a);
      break;
    default:
      // Nothing was pushed, and -1 tells endRender to pop nothing.
      mBegunMode = -1;
      return 1;
  }
  if (IsAdditive(mRenderMode)) SetTextureEnvironment(GL_ADD);
  mBegunMode = mRenderMode;
  // Past its last key the track starts over; this frame keeps the last key.
  if (result == TAnimatedInterpolator<float>::kPastEnd) mTime = 0;
  return 1;
}

int XGeneralRenderController::endRender() {
  const int begun = mBegunMode;
  mBegunMode = -1;
  if (begun < kBlink || begun > kAddOnce) return 1;
  if (IsAdditive(begun)) SetTextureEnvironment(GL_MODULATE);
  GLPort::tglPopColor4();
  // The one-frame effect ends itself once drawn, but a mode set since beginRender is kept.
  if (begun == kAddOnce && mRenderMode == kAddOnce) mRenderMode = kNone;
  return 1;
}
