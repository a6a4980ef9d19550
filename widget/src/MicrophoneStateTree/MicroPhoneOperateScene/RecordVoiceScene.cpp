#include "MicrophoneStateTree/MicroPhoneOperateScene/RecordVoiceScene.h"

RecordVoiceScene::RecordVoiceScene(MicrophoneState* state, const std::string& horizontalPage,
                                   const std::string& verticalPage)
    : mState(state), mHorizontalPage(horizontalPage), mVerticalPage(verticalPage) {}
