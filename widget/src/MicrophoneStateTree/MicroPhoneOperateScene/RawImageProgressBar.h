#pragma once
#include "Base/EOrientationStatus.h"
#include "MicrophoneStateTree/MicroPhoneOperateScene/ProgressComponent.h"

class CanvasLayer;

// The record-voice scene's time bar: a track, a fill growing from the left
// with the progress (cut, not stretched) and a cursor riding on its end, all
// drawn in software from pictures in memory.
class RawImageProgressBar {
 public:
  // Creates and loads the three pictures from "res/UI/UITexture/".
  void Initialize();
  void Destroy();
  void SetPosition(int x, int y);
  void GetPosition(int& x, int& y) const;
  int GetLength() const;
  void Update(float);
  // Edges count as on.
  bool IsOnProgressBar(int x, int y) const;
  bool IsOnCursor(int x, int y) const;
  void RenderToLayer(CanvasLayer& layer, EOrientationStatus orientation);

  // The fill fraction 0 .. 1, set directly by the owner.
  float mProgress = 0.0f;
  int mShowCursor = 1;

  const ProgressComponent& GetBase() const { return mBase; }
  const ProgressComponent& GetMask() const { return mMask; }
  const ProgressComponent& GetCursor() const { return mCursor; }

 private:
  void SyncComponentPosition();

  ProgressComponent mBase;    // "mic_time_blue"
  ProgressComponent mMask;    // "mic_time_yellow"
  ProgressComponent mCursor;  // "mic_time_glide_button"
};
