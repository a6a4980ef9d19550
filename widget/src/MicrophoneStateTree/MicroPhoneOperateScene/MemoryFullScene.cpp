#include "MicrophoneStateTree/MicroPhoneOperateScene/MemoryFullScene.h"

MemoryFullScene::MemoryFullScene(MicrophoneState* state) : mState(state) {}
