#pragma once

struct _XUIOBJ;
class CatchObjectItemFrame;

// Makes item frames inside the scene's item layer; the subclasses decide
// which item each frame hosts.
class CatchObjectItemFactoryBase {
 public:
  virtual void Initial(_XUIOBJ* scene) { mScene = scene; }
  // Builds and configures the item of that kind inside the frame.
  virtual int CreateDifferentItem(CatchObjectItemFrame* frame, int kind) = 0;
  virtual ~CatchObjectItemFactoryBase() = default;
  // A new frame with its item, initialised; its handle, which the caller
  // puts into the scene's item list. Null when the frame cannot be built.
  virtual _XUIOBJ* Create(int kind);

  _XUIOBJ* mScene = nullptr;

 protected:
  // Sends a new frame its init and init-resources messages.
  static void Initialise(_XUIOBJ* element);
};
