#pragma once
#include "GE2D/BaseObject/XObjectID.h"

// A caller's test that narrows an index query; true accepts the object.
class XObjectFilterFunction {
 public:
  virtual ~XObjectFilterFunction() = default;
  virtual bool operator()(XObjectID id) = 0;
};

// Accepts nothing: it looks the object up and turns every id down.
class PlayerFilterFunction : public XObjectFilterFunction {
 public:
  bool operator()(XObjectID id) override;
};

// Accepts the valid objects of the blocking-obstacle classes.
class BlockObjectFilterFunction : public XObjectFilterFunction {
 public:
  bool operator()(XObjectID id) override;
};

extern PlayerFilterFunction gDefaultPlayerFilterFunction;
extern BlockObjectFilterFunction gDefaultBlockObjectFilterFunction;
