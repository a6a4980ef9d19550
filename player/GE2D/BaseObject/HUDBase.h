#pragma once

class XBaseGameWorld;
struct InputMessage;

// The base of the heads-up displays world games draw over their world; the
// games create, update, draw and release their HUD themselves.
class HUDBase {
 public:
  HUDBase() = default;
  virtual ~HUDBase() = default;
  HUDBase(const HUDBase&) = delete;
  HUDBase& operator=(const HUDBase&) = delete;

  virtual void update(float) {}
  virtual void render() {}
  virtual int InputMsgHandler(const InputMessage&) { return 0; }
  virtual void init(XBaseGameWorld* world) { mpWorld = world; }
  virtual void release() {}
  virtual int getScore() { return 0; }

  XBaseGameWorld* getWorld() const { return mpWorld; }

 protected:
  XBaseGameWorld* mpWorld = nullptr;
};
