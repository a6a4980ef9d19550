#pragma once

// What an object is initialised from: an entity record (kind 0) or a trigger
// record (kind 1).
struct XInitialParams {
  enum { eEntity = 0, eTrigger = 1 };

  explicit XInitialParams(int kind) : mKind(kind) {}
  virtual ~XInitialParams() = default;

  int mKind;
};
