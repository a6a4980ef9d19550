target_sources(widget_recorder_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MicManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MicrophoneTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MicrophoneStateTree/MicrophoneStateTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MicrophoneStateTree/MicroPhoneOperateScene/RawImageProgressBarTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MicrophoneStateTree/MicroPhoneOperateScene/RecordVoiceSceneTest.cpp
)
