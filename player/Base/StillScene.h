#pragma once

// Whether the scene's picture is known unchanged without walking the scene.
// The picture is drawn from the scene's state, so whatever changes that state
// marks the scene: a message handled, a property set, an element moved,
// shown, added or removed, a texture given pixels, input, a scene entered or
// left. A walk that drew only from state these marks follow (inside a
// tracked root, and through render callbacks that draw from nothing else)
// leaves the scene clean until the next mark: the next frame shows what the
// screen holds, with no walk. Anything the marks do not follow (a callback
// that reads the clock or steps a loader, a draw outside a tracked root)
// keeps the next frame walking.
class StillScene {
 public:
  // Something the picture is drawn from changed.
  static void Mark() { sMarked = true; }
  // A walk of the scene starts; the marks count from here.
  static void WalkBegin();
  // The walk drew from what the marks do not follow: the next frame walks.
  static void Untracked() { sTracked = false; }
  // A clear or a draw of the walk: outside a tracked root, or inside an
  // untracked callback, it is untracked.
  static void Drew() {
    if (sRoots == 0 || sUntrackedCallbacks > 0) sTracked = false;
  }
  // Nothing changed since the last walk began, and that walk drew only from
  // tracked state.
  static bool Clean() { return sWalked && sTracked && !sMarked; }
  // The picture on screen is not the last walk's (a failed frame).
  static void Forget() { sWalked = false; }

  // While alive, the walk draws from what the marks follow: the frame's own
  // clear and the scene's callbacks.
  class Root {
   public:
    Root() { ++sRoots; }
    ~Root() { --sRoots; }
    Root(const Root&) = delete;
    Root& operator=(const Root&) = delete;
  };
  // A render callback of the walk, `tracked` when it draws only from its
  // object's state and its children. Entering an untracked one leaves the
  // walk untracked, whatever it draws: what it shows may change unmarked.
  class Callback {
   public:
    explicit Callback(bool tracked) : mTracked(tracked) {
      if (!tracked) {
        ++sUntrackedCallbacks;
        sTracked = false;
      }
    }
    ~Callback() {
      if (!mTracked) --sUntrackedCallbacks;
    }
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;

   private:
    bool mTracked;
  };

 private:
  static bool sMarked;
  static bool sTracked;
  static bool sWalked;
  static int sRoots;
  static int sUntrackedCallbacks;
};
