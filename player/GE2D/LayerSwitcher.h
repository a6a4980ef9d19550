#pragma once

// Moves an entity's depth from one layer's depth to another's, at a speed or
// within a time, and stops exactly on the target.
class LayerSwitcher {
 public:
  typedef int BOOL;

  void initialize(float value);
  // FALSE while a switch runs, and for a switch that could never arrive (no
  // or a negative speed, a negative time, a value that is not a number).
  BOOL switchLayerByVelocity(const float& from, const float& to, float speed);
  BOOL switchLayerByTime(const float& from, const float& to, float seconds);
  void update(float dt);
  // The switch is not part of a saved game.
  template <class Archive>
  void Serialize(Archive&) {}

  bool isSwitching() const { return mSwitching != 0; }
  float getCurrent() const { return mCurrent; }
  float getTarget() const { return mTarget; }
  float getVelocity() const { return mVelocity; }

  // Change per second, signed; FLT_MAX jumps to the target at the next update.
  float mVelocity = 0;
  float mTarget = 0;
  float mCurrent = 0;
  float mStart = 0;
  int mSwitching = 0;

 private:
  void start(float from, float to, float velocity);
};
