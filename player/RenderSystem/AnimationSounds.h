#pragma once

namespace anim2d {

// The sound system's side of animation key sounds: name lookup when a set
// loads, and playing a key's sound. The sound system sits above rendering and
// fills these when it starts; until then a sound name is unknown (-1) and no
// key sound plays.
struct AnimationSounds {
  int (*FindId)(char const* name) = nullptr;
  // The new instance's id, -1 when nothing plays.
  int (*Play)(int sound) = nullptr;
  void (*Stop)(int instance) = nullptr;
  bool (*IsFinished)(int instance) = nullptr;
};

extern AnimationSounds GAnimationSounds;

}  // namespace anim2d
