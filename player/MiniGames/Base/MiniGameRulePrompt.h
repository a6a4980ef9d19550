#pragma once

// The rule said again to a child who has stopped playing: once a run has
// gone kAfter seconds without a touch or a held button, the HUD scene's
// sound "Rule" plays, and again every kAfter seconds while it stays so.
class MiniGameRulePrompt {
 public:
  static constexpr float kAfter = 9.0f;

  // One frame of dt seconds, `input` whether a touch or a button is held on
  // it. True on the frame the rule is due, from which the count starts again.
  bool Due(float dt, bool input);
  // One frame with the device's input, the rule said when it is due.
  void Update(float dt);
  // The count from the start again (a run starting).
  void Restart() { mIdle = 0; }
  // The rule due `seconds` from now, when that is sooner than its count
  // says: a run that has come to a stop asks at once.
  void Soon(float seconds) {
    if (mIdle < kAfter - seconds) mIdle = kAfter - seconds;
  }

 private:
  float mIdle = 0;  // seconds without a touch or a held button
};
