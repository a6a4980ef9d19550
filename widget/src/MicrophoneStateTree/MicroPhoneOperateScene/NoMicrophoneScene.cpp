#include "MicrophoneStateTree/MicroPhoneOperateScene/NoMicrophoneScene.h"

NoMicrophoneScene::NoMicrophoneScene(MicrophoneState* state) : mState(state) {}
