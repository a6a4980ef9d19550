#pragma once

struct _XUIOBJ;
class MoleEmitter;
class MoleWhacker;
class TimeEvents;

// What the mole engine and the Zeb commands need of the running game; the
// game implements it and publishes itself through MoleInfo::moleLogic.
class IMoleLogic {
 public:
  virtual void changeScore(int delta) = 0;
  // Seconds; the game clamps the result to 0 .. its total time.
  virtual void changeTime(int delta) = 0;
  virtual int getTime() = 0;
  virtual int getScore() = 0;
  virtual void freezeForAWhile(float seconds) = 0;
  virtual MoleEmitter* getMoleEmitter() = 0;
  virtual MoleWhacker* getMoleWhacker() = 0;
  // The scene group "MoleTypes": its children are the mole types' pictures.
  virtual _XUIOBJ* getMoleTypesGroupXuiObj() = 0;
  virtual void getLastTapPosition(float& x, float& y) = 0;
  virtual TimeEvents* getTimeEvents() = 0;

 protected:
  // Never deleted through the interface.
  ~IMoleLogic() = default;
};
