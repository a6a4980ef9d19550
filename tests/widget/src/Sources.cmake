target_sources(widget_recorder_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MicrophoneStateTree/MicroPhoneOperateScene/RawImageProgressBarTest.cpp
)
