target_sources(widget_recorder_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MediaCenterModelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaCenterFilesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaCenterPowerCutTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaCenterImageTest.cpp
)
