target_sources(widget_recorder_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MediaCenterModelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaCenterFilesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaCenterPowerCutTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaCenterImageTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaCommandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MicroModTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MV/WbArchiveMicroModsTest.cpp
  # The menu textures of the add-on application modules need the GL context.
  ${CMAKE_CURRENT_LIST_DIR}/../RenderSystem/WidgetTestGL.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WbArchiveTest.cpp
)
# The command test runs the built larkspur-tool.
target_compile_definitions(widget_recorder_tests PRIVATE LARKSPUR_TOOL_PATH="$<TARGET_FILE:larkspur-tool>")
target_include_directories(widget_recorder_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/Base)
add_dependencies(widget_recorder_tests larkspur-tool)
