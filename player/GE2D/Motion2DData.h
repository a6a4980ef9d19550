#pragma once
#include <string>

#include "Base/TManagedItem.h"
#include "GE2D/RealTimeCurveMovement.h"

// One loaded motion track: its path and how its entity starts it.
class Motion2DData : public TManagedItem<std::string> {
 public:
  explicit Motion2DData(const std::string& name) : TManagedItem<std::string>(name) {}
  ~Motion2DData() override;

  // The curve's init result; 0 when the file is missing, unreadable or holds
  // no "AnimatedMotion" element.
  int load(const char* name);
  // The debug line, made once; nothing for a track without key frames.
  void createRenderData(tVector2 origin);

  int moveMode = 0;
  RealTimeCurveMovement curve;
  unsigned lineBuffer = 0;
  int linePointCount = 0;
};
