#pragma once
#include <cstddef>
#include <cstdint>

// What a frame drew, folded into one signature: each clear and each draw
// with the GL state it drew under and the data it drew from. Two frames that
// start with a clear of the whole screen and have the same signature show
// the same picture, so a frame that matches the one on screen need not be
// drawn again. While probing, the clears and draws are left out and only the
// signature is made; every other GL call runs as it would.
class FrameRecord {
 public:
  enum Mode { kOff, kProbe, kDraw };

  static void Begin(Mode mode);
  // The frame's signature; 0 when it cannot stand for the picture (a draw
  // before the first clear, or a draw whose data the record cannot read).
  static uint64_t End();
  // False while probing: the caller leaves its GL draw and upload out.
  static bool Drawing() { return sMode != kProbe; }

  // glClear, recorded.
  static void Clear(unsigned mask);
  // A draw about to be made of `count` vertices or indices from up to three
  // arrays (null when unused); true when the caller makes it.
  static bool Draw(unsigned primitive, unsigned count, const void* a, size_t aBytes, const void* b = nullptr,
                   size_t bBytes = 0, const void* c = nullptr, size_t cBytes = 0);
  // A draw from data the record does not see (a buffer filled earlier): the
  // frame counts as changed.
  static bool DrawUnseen();
  // A texture's pixels were given: every frame from here on differs from
  // the frames before.
  static void TexturesChanged() { ++sTextureRevision; }

 private:
  static void FoldState();
  static void Fold(const void* data, size_t bytes);

  static Mode sMode;
  static uint64_t sHash;
  static bool sCleared;
  static bool sDepthCleared;
  static bool sValid;
  static uint64_t sTextureRevision;
};
