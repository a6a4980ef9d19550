#pragma once

// The ids of the controls reached with the direction keys; -1 is no link.
struct NavigateIdDesc {
  int mUp = -1;
  int mDown = -1;
  int mLeft = -1;
  int mRight = -1;
};
