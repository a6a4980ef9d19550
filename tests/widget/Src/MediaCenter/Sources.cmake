target_sources(widget_recorder_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MediaCenterModelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaCenterFilesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaCenterPowerCutTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaCenterImageTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MicroModTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MV/WbArchiveMicroModsTest.cpp
  # The menu textures of the add-on application modules need the GL context.
  ${CMAKE_CURRENT_LIST_DIR}/../RenderSystem/WidgetTestGL.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WbArchiveTest.cpp
)
